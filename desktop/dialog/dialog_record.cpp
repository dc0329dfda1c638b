// The dialog record: resetting it for a new dialog, the lookup of controls by name, and the
// events of the dialog window, each recorded in EventName before ResumeAfterEvent.
#include "desktop/dialog/dialog_record.h"

#include "engine/engine.h"
#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/text_codec.h"
#include "platform/window_system.h"

namespace brenvik::desktop {
namespace {

using platform::MouseButton;

// Every event name is cut to the run state's 31 characters.
void Record(Engine& e, Text name) {
    name.truncate(engine::kMaxEventName);
    e.state.eventName = name;
}

// The caption upper-cased (a..z) with the suffix: "&Save" clicked gives "&SAVEBUTTON".
Text EventNameOf(Text caption, std::string_view suffix) {
    caption.upper();
    caption.append(Text::FromLatin1(suffix).view());
    return caption;
}

std::string_view ButtonWord(MouseButton b) {
    switch (b) {
        case MouseButton::kLeft:
            return "LEFT";
        case MouseButton::kRight:
            return "RIGHT";
        case MouseButton::kMiddle:
            return "CENTER";
    }
    return "LEFT";
}

}  // namespace

DialogRecord::DialogRecord() {
    popupItems.reserve(kMaxPopupItems);
}

void DialogRecord::reset() {
    for (DialogEntry& entry : controls) {
        entry.control.reset();
        entry.kind = kFreeEntry;
        entry.listPos = 0;
        entry.name.clear();
        entry.caption.clear();
    }
    window.reset();
    controlCount = 0;
    okIndex = -1;
    cancelIndex = -1;
    okCancelLayout = false;
    defaultButtonSet = false;
    statusHeight = 0;
    popupItems.clear();
    blackStyle = false;
    grayStyle = false;
    onTopStyle = false;
    clickEvents = false;
    dragDropEnabled = false;
    dropPending = false;
    droppedFiles.clear();
    top = kDesignedTop;
    left = kDesignedLeft;
    width = kDesignedClientWidth;
    centred = false;
    border = platform::DialogBorder::kSingle;
    height = outerHeight(kDesignedClientHeight);
}

int DialogRecord::outerHeight(int client) const {
    return border == platform::DialogBorder::kNone ? client : client + captionHeight;
}

int DialogRecord::clientHeight() const {
    return border == platform::DialogBorder::kNone ? height : height - captionHeight;
}

void DialogRecord::buttonClicked(int control) {
    if (control < 0 || control >= controlCount) return;
    Record(*engine, EventNameOf(controls[control].caption, "BUTTON"));
    ResumeAfterEvent(*engine);
}

void DialogRecord::menuClicked(int item) {
    if (item < 0 || item >= static_cast<int>(popupItems.size())) return;
    Record(*engine, EventNameOf(popupItems[item], "MENU"));
    ResumeAfterEvent(*engine);
}

void DialogRecord::pictureClicked(int control, MouseButton button, int x, int y) {
    if (control < 0 || control >= controlCount) return;
    click.button = Text::FromLatin1(ButtonWord(button));
    click.x = static_cast<std::int16_t>(x);
    click.y = static_cast<std::int16_t>(y);
    click.name = controls[control].name;
    click.name.truncate(kMaxControlName);
    Record(*engine, Text::FromLatin1("CLICK"));
    ResumeAfterEvent(*engine);
}

void DialogRecord::filesDropped(const std::vector<std::string>& paths) {
    if (!dragDropEnabled) return;
    // A newer drop replaces one not fetched yet, which is released at once.
    droppedFiles.clear();
    for (const std::string& p : paths)
        droppedFiles.push_back(engine::TextFromUtf8(p));
    dropPending = true;
    Record(*engine, Text::FromLatin1("DRAGDROP"));
    ResumeAfterEvent(*engine);
}

void DialogRecord::closing() {
    CloseDialog(*engine);
}

void DialogRecord::resized() {
    PlaceOkCancel(*this);
}

DialogRecord& DialogRecordOf(Engine& e) {
    DialogRecord& d = e.layer<DialogRecord>();
    d.engine = &e;
    return d;
}

int FindControl(Engine& e, const Text& name) {
    Text wanted = name;
    wanted.upper();
    wanted.truncate(kMaxControlName);
    DialogRecord& d = DialogRecordOf(e);
    for (int i = 0; i < kMaxControls && d.controls[i].kind != kFreeEntry; ++i) {
        if (d.controls[i].name == wanted) return i;
    }
    e.state.okFlag = false;
    return -1;
}

void CloseDialog(Engine& e) {
    DialogRecord& d = DialogRecordOf(e);
    if (!e.state.dialogOpen) return;
    if (d.dragDropEnabled) {
        d.dropPending = false;
        d.droppedFiles.clear();
    }
    if (e.state.eventName.empty()) e.state.eventName = Text::FromLatin1("CLOSE");
    e.state.dialogOpen = false;
    // Lookups by title find it no more, also while the window system lets the window go.
    if (d.window && e.platform.windows != nullptr) {
        if (const std::uint64_t id = d.window->windowId(); id != 0) {
            e.platform.windows->ownWindowClosed(id);
        }
    }
    // The controls go with the window; the table keeps their kinds and names, which nothing
    // reads while no dialog is open.
    for (DialogEntry& entry : d.controls)
        entry.control.reset();
    d.window.reset();
    ResumeAfterEvent(e);
}

void RecordShown(Engine& e, DialogRecord& d) {
    if (!d.window || e.platform.windows == nullptr) return;
    const std::uint64_t id = d.window->windowId();
    if (id == 0) return;
    const platform::ControlRect f = d.window->frame();
    e.platform.windows->ownWindowShown(id, d.caption, {f.left, f.top, f.width, f.height});
}

void PlaceOkCancel(DialogRecord& d) {
    if (!d.okCancelLayout || !d.window) return;
    // In the client area: the outer height less the caption bar is the client area's height.
    const int top = d.window->clientHeight() - 32 - d.statusHeight;
    const int mid = d.window->clientWidth() / 2;
    DialogEntry* ok = d.okIndex >= 0 ? &d.controls[d.okIndex] : nullptr;
    DialogEntry* cancel = d.cancelIndex >= 0 ? &d.controls[d.cancelIndex] : nullptr;
    if (ok != nullptr && !ok->control) ok = nullptr;
    if (cancel != nullptr && !cancel->control) cancel = nullptr;
    if (ok != nullptr && cancel != nullptr) {
        ok->control->move(top, mid - 80);
        cancel->control->move(top, mid + 16);
    } else if (ok != nullptr) {
        ok->control->move(top, mid - 32);
    } else if (cancel != nullptr) {
        cancel->control->move(top, mid - 32);
    }
}

}  // namespace brenvik::desktop
