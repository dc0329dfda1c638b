// Control of other programs' top-level windows by their titles, and keystrokes typed into them:
// the WINDOW command, @WINEXISTS and @WINPOS, and the lookup they share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/text.h"
#include "platform/window_system.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

using engine::Engine;
using engine::Text;

// The WINDOW sub-commands' packed keyword text: a sub-command is known by the first place of its
// word in it (so "PR" is PRESS and "TOP" lies inside POSITION and ONTOP, and is refused).
inline constexpr std::string_view kWindowSubCommandText =
    "ACTIVATEMAXIMIZEICONIZENORMALPOSITIONTOPCLOSENDCREATEDLGHIDEPRESSETTEXT";

// Longest search text the lookup takes, and how many characters of a window's title take part
// in the comparison; so a search text of 127 characters never matches.
inline constexpr int kMaxSearchTitle = 127;
inline constexpr int kComparedTitle = 126;

// Whether a window titled title matches the search text: the title's first characters (of at
// most kComparedTitle) begin with search, letters a..z and A..Z counting as equal and every other
// character compared exactly.
bool TitleMatches(std::u32string_view title, std::u32string_view search);

// The front-most window whose title matches, or 0 (also when there is no desktop).
platform::WindowId FindWindowByTitle(Engine& e, const Text& title);

// Activates a window found: restored when minimised, else raised with the focus.
void ActivateFound(Engine& e, platform::WindowId w);

// Finds the window and activates it.
bool ActivateWindow(Engine& e, const Text& title);

// Activates the window and, once it is shown and has the input focus, types the key text into
// it: the key characters of engine/key_codes.h as the function, cursor and modifier keys, every
// other character as itself (see SendKeyText). False, with nothing typed, when no window has the
// title or the window found does not get there within the window system's bound.
bool SendKeys(Engine& e, const Text& title, const Text& keys);

// Types a key text into whichever window has the focus. A character gets the modifiers the layout
// needs for it (Shift, AltGr), or a spare key when no key of the layout produces it, except while
// the text's modifier latch is on (from a modifier's press to the next release of any modifier):
// then its key goes alone. Pending events are
// delivered after each character; a stop request ends the typing early. Modifiers the text left
// down are released at the end.
void SendKeyText(Engine& e, platform::WindowSystem& ws, const Text& keys);

// The next four parameters as top, left, width, height: each a signed 16-bit integer text, the
// empty text counting 0 and a text that is not a number counting -1.
std::array<std::int16_t, 4> ReadGeometry(Engine& e);

// WINDOW sub-command, title, ...
void CmdWindow(Engine& e);

// @WINEXISTS(title), @WINPOS(title, item).
Text FnWinExists(Engine& e);
Text FnWinPos(Engine& e);

// What WINDOW CREATEDLG hands to, with the dialog's caption; the script dialog's layer sets it.
// While none is set, CREATEDLG gives error 21 ("Cannot create control").
using CreateDialogFn = void (*)(Engine& e, const Text& caption);
void SetCreateDialogHandler(CreateDialogFn fn);

// Installs the WINDOW command and the two functions, and has the program launcher's show
// commands (RUNH, RUNM, RUNZ, PRINT) applied to the first window of each started program.
void InstallWindowControl(Engine& e);

}  // namespace brenvik::desktop
