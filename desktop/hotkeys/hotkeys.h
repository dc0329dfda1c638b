// Global hotkeys of a run: HOTKEY SET, name, combination takes a key combination for the run
// whichever window has the focus, and each press of it is the event NAME followed by "HOTKEY",
// as a dialog's button gives NAME followed by "BUTTON"; HOTKEY CLEAR lets it go. The run lets go
// of all of them when it ends.
#pragma once

#include <string>
#include <string_view>

#include "engine/text.h"
#include "platform/hotkeys.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

using engine::Engine;
using engine::Text;

// A combination as users write it: modifiers and a key joined by "+" ("Ctrl+Alt+T",
// "shift+win+F5"), each part without regard to case and blanks around it. The modifiers are
// Ctrl (or Control), Alt, Shift and Win (or Super); the key is one character ("Ctrl++" is the
// "+" key) or one of the key names of @KEY: F1..F12, HOME, END, UP, DOWN, LEFT, RIGHT, PGUP,
// PGDN, INS, DEL. False for any other text.
bool ParseKeyCombination(std::u32string_view text, platform::KeyCombination& out);

// The combination as the documentation writes it: "Ctrl+Alt+T".
std::string CombinationText(const platform::KeyCombination& keys);

// Whether the X server keeps the combination to itself (Ctrl+Alt+F1..F12 switch consoles).
bool ReservedCombination(const platform::KeyCombination& keys);

// HOTKEY sub-command, name, combination.
void CmdHotkey(Engine& e);

// Installs HOTKEY and lets the presses of a run's hotkeys reach its WAIT EVENT and @EVENT.
void InstallHotkeys(Engine& e);

}  // namespace brenvik::desktop
