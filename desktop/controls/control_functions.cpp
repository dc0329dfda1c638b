// @CTLTEXT(title, control): the text the control shows (an edit field's text, a label's, a
// status bar's, a list item's); for a check box, a toggle button, a radio button and their menu
// kinds "1" when it is checked and the empty text when not, as @DLGTEXT answers for the script's
// own dialog. OKFlag false and the empty text when there is no such window or control, or no
// answer in time.
// @CTLEXISTS(title, control): "1" when the window has the control, else the empty text; OKFlag
// tells whether the window's controls could be read at all.
// An empty title or control is error 11, an index of 0 or beyond 32767 error 13.
#include "desktop/controls/control_name.h"
#include "desktop/controls/controls.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/text_codec.h"
#include "functions/evaluator.h"
#include "functions/families.h"

namespace brenvik::desktop {
namespace {

using platform::ControlRole;

// Both arguments read, the control parsed; false with the error set when one is wrong.
bool ReadControlArgs(Engine& e, Text& title, ControlName& name) {
    title = functions::ReadArg(e);
    const Text control = functions::ReadArg(e);
    if (title.empty() || control.empty()) {
        e.state.errorCode = engine::kMissingFunctionArguments;
        return false;
    }
    if (!ParseControlName(control.view(), name)) {
        e.state.errorCode = engine::kInvalidFunctionArgument;
        return false;
    }
    return true;
}

bool HasCheckedState(ControlRole role) {
    switch (role) {
        case ControlRole::kCheckBox:
        case ControlRole::kToggleButton:
        case ControlRole::kRadioButton:
        case ControlRole::kCheckMenuItem:
        case ControlRole::kRadioMenuItem:
            return true;
        default:
            return false;
    }
}

}  // namespace

Text FnCtlText(Engine& e) {
    Text title;
    ControlName name;
    if (!ReadControlArgs(e, title, name)) return Text();
    e.state.okFlag = false;
    const std::unique_ptr<platform::ControlTree> tree = OpenWindowControls(e, title, &name);
    if (!tree) return Text();
    const int i = FindControl(tree->controls(), name);
    if (i < 0) return Text();
    const auto at = static_cast<std::size_t>(i);
    if (HasCheckedState(tree->controls()[at].role)) {
        bool on = false;
        if (!tree->checked(at, on)) return Text();
        e.state.okFlag = true;
        return functions::Truth(on);
    }
    std::string utf8;
    if (!tree->text(at, utf8)) return Text();
    e.state.okFlag = true;
    return engine::TextFromUtf8(utf8);
}

Text FnCtlExists(Engine& e) {
    Text title;
    ControlName name;
    if (!ReadControlArgs(e, title, name)) return Text();
    const std::unique_ptr<platform::ControlTree> tree = OpenWindowControls(e, title, &name);
    e.state.okFlag = tree != nullptr;
    return functions::Truth(tree != nullptr && FindControl(tree->controls(), name) >= 0);
}

bool ListWindowControls(Engine& e, const Text& title, std::vector<std::u32string>& refs) {
    const std::unique_ptr<platform::ControlTree> tree = OpenWindowControls(e, title);
    if (!tree) return false;
    refs = ControlReferences(tree->controls());
    return true;
}

}  // namespace brenvik::desktop
