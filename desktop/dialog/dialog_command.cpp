// DIALOG sub-command, ...: changes the open dialog's caption and controls, moves the focus,
// closes the dialog, or sets the mouse pointer's shape.
#include <string_view>

#include "desktop/dialog/dialog.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "platform/cursor.h"

namespace brenvik::desktop {
namespace {

// The names run together without separators, and the case labels below are positions taken from
// this same string. CLEAR stands ahead of CLEARSEL, which also begins with it: they start 13 and
// 18 characters in, so each has a label of its own.
constexpr engine::Keywords kSubCommands{"TITLESETFOCUSCLEARCLEARSELCLOSECURSOR"};
enum SubCommand : int {
    kTitle = kSubCommands.at("TITLE"),
    kSet = kSubCommands.at("SET"),
    kFocus = kSubCommands.at("FOCUS"),
    kClear = kSubCommands.at("CLEAR"),
    kClearSel = kSubCommands.at("CLEARSEL"),
    kClose = kSubCommands.at("CLOSE"),
    kCursor = kSubCommands.at("CURSOR"),
};

// DIALOG SET reads a check box's state from at most this many characters.
constexpr int kMaxCheckValue = 7;

// The entry of the control called name, or null (okFlag false).
DialogEntry* Find(Engine& e, const Text& name) {
    const int i = FindControl(e, name);
    // The pointer leads into the record's fixed table. CloseDialog releases the controls but
    // leaves kinds and names there, so a name can still be found after a close; callers therefore
    // test entry->control as well.
    return i < 0 ? nullptr : &DialogRecordOf(e).controls[i];
}

void SetControl(Engine& e, const Text& name, const Text& value) {
    DialogEntry* entry = Find(e, name);
    if (entry == nullptr || !entry->control) return;
    platform::DialogControl& c = *entry->control;
    switch (entry->kind) {
        case kTextKind:
        case kStatusKind:
        case kEditKind:
            c.setText(engine::EncodeUtf8(value.view()));
            break;
        case kBitmapKind:
            // A picture reports its outcome: okFlag becomes true or false with the load. The other
            // kinds leave okFlag as the lookup left it.
            e.state.okFlag = LoadPicture(e, c, value);
            break;
        case kCheckKind: {
            Text number = value;
            // The cut comes before the conversion, so "00000012" is read as "0000001".
            number.truncate(kMaxCheckValue);
            const std::int32_t n = engine::TextToInt(number.view());
            // States 1 and 2 pass through; any other number, such as 3, gives 0.
            c.setCheckState(n == 1 || n == 2 ? n : 0);
            break;
        }
        case kListKind:
            // With an item selected, the item at the list's position is replaced (nothing when
            // the position lies outside the list); without a selection the value is added.
            if (c.selected() >= 0) {
                // listPos is the position the list commands move, not the selection: with item 2
                // selected and listPos 0, item 0 is replaced.
                if (entry->listPos >= 0 && entry->listPos < c.count()) {
                    c.put(entry->listPos, engine::EncodeUtf8(value.view()));
                }
            } else {
                c.add(engine::EncodeUtf8(value.view()));
            }
            break;
        default:
            break;
    }
}

// selectedOnly matters for list boxes alone; CLEARSEL empties an edit field or resets a check box
// just as CLEAR does.
void ClearControl(Engine& e, const Text& name, bool selectedOnly) {
    DialogEntry* entry = Find(e, name);
    if (entry == nullptr || !entry->control) return;
    platform::DialogControl& c = *entry->control;
    switch (entry->kind) {
        case kTextKind:
        case kStatusKind:
        case kEditKind:
            c.setText(std::string());
            break;
        case kCheckKind:
            c.setCheckState(0);
            break;
        case kListKind:
            if (!selectedOnly) {
                // listPos keeps its value here, so a later SET has to check it against the count.
                c.clear();
            } else if (const int sel = c.selected(); sel >= 0) {
                c.erase(sel);
            }
            break;
        // Pictures and buttons stay as they are, with no error set.
        default:
            break;
    }
}

void FocusControl(Engine& e, const Text& name) {
    DialogEntry* entry = Find(e, name);
    if (entry == nullptr || !entry->control) return;
    switch (entry->kind) {
        case kButtonKind:
        case kEditKind:
        case kCheckKind:
        case kListKind:
            entry->control->focus();
            break;
        default:
            break;
    }
}

}  // namespace

void CmdDialog(Engine& e) {
    // Even CURSOR needs an open dialog; without one, no parameter is read.
    if (!e.state.dialogOpen) {
        e.state.errorCode = engine::kNoSuchControl;
        return;
    }
    const Text sub = engine::GetParam(e);
    const int pos = engine::KeywordPos(e, sub.view(), kSubCommands);
    switch (pos) {
        case kTitle: {
            const Text title = engine::GetParam(e);
            // The title was read after the first test, so the state is tested again: once
            // CloseDialog has run, d.window is null.
            if (e.state.dialogOpen) {
                DialogRecord& d = DialogRecordOf(e);
                // The record's caption changes first because RecordShown passes it to the window
                // system for lookups by title.
                d.caption = engine::EncodeUtf8(title.view());
                d.window->setCaption(d.caption);
                RecordShown(e, d);
            }
            return;
        }
        case kSet: {
            // Two statements fix the reading order; C++ does not specify the order in which
            // arguments of one call are evaluated.
            const Text name = engine::GetParam(e);
            const Text value = engine::GetParam(e);
            SetControl(e, name, value);
            return;
        }
        case kFocus:
            FocusControl(e, engine::GetParam(e));
            return;
        case kClear:
        case kClearSel:
            ClearControl(e, engine::GetParam(e), pos == kClearSel);
            return;
        case kClose:
            CloseDialog(e);
            return;
        case kCursor: {
            Text shape = engine::GetParam(e);
            // Upper-casing lets "wait" match; any other word gives the arrow.
            shape.upper();
            if (e.platform.cursor != nullptr) {
                e.platform.cursor->set(shape == U"WAIT" ? platform::Cursor::Shape::kHourglass
                                                        : platform::Cursor::Shape::kArrow);
            }
            return;
        }
        case -1:  // an empty sub-command: error 2 is set
            return;
        default:
            e.state.failUnlessFailed(engine::kInvalidCommandParameter);
            return;
    }
}

}  // namespace brenvik::desktop
