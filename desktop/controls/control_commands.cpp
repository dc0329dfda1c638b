// WINDOW PRESS, title, control: does what pressing the control does (a button, a menu item, a
// check box, a radio button, a tab), through its own action, never by clicking.
// WINDOW SETTEXT, title, control, text: replaces the text of an edit field.
//
// OKFlag tells whether it was done: false when there is no such window or control, when the
// control cannot be pressed or edited, or when its program did not answer within
// kControlTimeoutMs. An empty control is error 2, an index of 0 or beyond 32767 error 14.
#include "desktop/controls/control_name.h"
#include "desktop/controls/controls.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

// The control parameter read and parsed; false with the error set when it is wrong.
bool ReadControlParam(Engine& e, ControlName& name) {
    const Text control = engine::GetParam(e);
    if (!engine::RequireParam(e, control.view())) return false;
    if (!ParseControlName(control.view(), name)) {
        e.state.failUnlessFailed(engine::kInvalidCommandParameter);
        return false;
    }
    return true;
}

}  // namespace

void PressControl(Engine& e, const Text& title) {
    ControlName name;
    if (!ReadControlParam(e, name)) return;
    e.state.okFlag = false;
    const std::unique_ptr<platform::ControlTree> tree = OpenWindowControls(e, title, &name);
    if (!tree) return;
    const int i = FindControl(tree->controls(), name);
    e.state.okFlag = i >= 0 && tree->press(static_cast<std::size_t>(i));
}

void SetControlText(Engine& e, const Text& title) {
    ControlName name;
    if (!ReadControlParam(e, name)) return;
    const Text text = engine::GetParam(e);
    e.state.okFlag = false;
    const std::unique_ptr<platform::ControlTree> tree = OpenWindowControls(e, title, &name);
    if (!tree) return;
    const int i = FindControl(tree->controls(), name);
    e.state.okFlag =
        i >= 0 && tree->setText(static_cast<std::size_t>(i), engine::EncodeUtf8(text.view()));
}

}  // namespace brenvik::desktop
