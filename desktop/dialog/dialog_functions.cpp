// @DLGTEXT(name), @EVENT(any) and @CLICK(item): what the dialog's controls hold, the last event,
// and the last mouse press on a picture.
#include <string_view>

#include "desktop/dialog/dialog.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/text_codec.h"
#include "functions/evaluator.h"

namespace brenvik::desktop {
namespace {

// Answers script queries from the engine's DialogRecord and run state: control contents are read
// live from the toolkit, while events and picture presses come from what the window's event
// handlers stored earlier. Failures give empty text, some also setting errorCode. In this string
// BUTTON and NAME share the N.
constexpr engine::Keywords kClickItems{"BUTTONAMEXY"};
enum ClickItem : int {
    kButton = kClickItems.at("BUTTON"),
    kName = kClickItems.at("NAME"),
    kX = kClickItems.at("X"),
    kY = kClickItems.at("Y")
};

}  // namespace

Text FnDlgText(Engine& e) {
    const Text name = functions::ReadArg(e);
    // Tested before the lookup because CloseDialog leaves kinds and names in the table, so
    // FindControl could still match a control that is gone.
    if (!e.state.dialogOpen) {
        e.state.errorCode = engine::kNoSuchControl;
        return Text();
    }
    const int i = FindControl(e, name);
    if (i < 0) return Text();
    const DialogEntry& entry = DialogRecordOf(e).controls[i];
    if (!entry.control) return Text();
    const platform::DialogControl& c = *entry.control;
    switch (entry.kind) {
        case kEditKind:
            return engine::TextFromUtf8(c.text());
        case kCheckKind:
            return c.checkState() == 1 ? Text::FromLatin1("1") : Text();
        case kListKind: {
            const int sel = c.selected();
            return sel >= 0 ? engine::TextFromUtf8(c.item(sel)) : Text();
        }
        default:
            return Text();
    }
}

Text FnEvent(Engine& e) {
    functions::ReadArg(e);
    const Text name = e.state.eventName;
    // Reading consumes the event: a second call gives empty text until another is recorded, and
    // CloseDialog records CLOSE only when this is empty.
    e.state.eventName.clear();
    return name;
}

Text FnClick(Engine& e) {
    const Text item = functions::ReadArg(e);
    if (item.empty()) {
        e.state.errorCode = engine::kMissingFunctionArguments;
        return Text();
    }
    // Neither reset nor CloseDialog touches the click data, so this works with no dialog open.
    const ClickData& click = DialogRecordOf(e).click;
    switch (engine::KeywordPos(e, item.view(), kClickItems)) {
        case kButton:
            return click.button;
        case kName:
            return click.name;
        case kX:
            return engine::IntToText(click.x);
        case kY:
            return engine::IntToText(click.y);
        default:
            e.state.errorCode = engine::kInvalidFunctionArgument;
            return Text();
    }
}

}  // namespace brenvik::desktop
