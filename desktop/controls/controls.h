// Controls inside other programs' windows, through the desktop's accessibility tree: WINDOW
// PRESS and SETTEXT, @CTLTEXT and @CTLEXISTS, LIST CONTROLS, and the lookup they share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/text.h"
#include "platform/accessibility.h"
#include "platform/window_system.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

using engine::Engine;
using engine::Text;

struct ControlName;

// How long one command or function may wait for the program that owns the window, from the
// lookup of the window to the last call on its control: a program that does not answer on the
// bus fails the call after this long instead of hanging the script.
inline constexpr int kControlTimeoutMs = 2000;

// The tree of the window whose title begins with title: the frame named as the window the
// window system finds (within the program that owns it, where it tells), else the first frame
// whose name begins with title. Null when there is none, no accessibility, or no answer in time.
// With wanted, only what finding it needs is read: the roles of the controls of its name.
std::unique_ptr<platform::ControlTree> OpenWindowControls(Engine& e, const Text& title,
                                                          const ControlName* wanted = nullptr);
// The same with the services given (null ones: not there), for the environment's Controls list.
std::unique_ptr<platform::ControlTree> OpenWindowControls(platform::Accessibility* accessibility,
                                                          platform::WindowSystem* windows,
                                                          std::u32string_view title,
                                                          const ControlName* wanted = nullptr);

// WINDOW PRESS, title, control and WINDOW SETTEXT, title, control, text; title is read already.
void PressControl(Engine& e, const Text& title);
void SetControlText(Engine& e, const Text& title);

// @CTLTEXT(title, control), @CTLEXISTS(title, control).
Text FnCtlText(Engine& e);
Text FnCtlExists(Engine& e);

// The references of the window's controls in tree order (see ControlReferences), or false when
// its tree could not be read.
bool ListWindowControls(Engine& e, const Text& title, std::vector<std::u32string>& refs);

}  // namespace brenvik::desktop
