// WINDOW CREATEDLG, title, top, left, width, height, element, ...: builds the script's dialog and
// shows it; the run goes on. A parameter beginning with "-" continues the definition on the next
// script line.
#include "desktop/dialog/dialog.h"

#include "desktop/dialog/dialog_elements.h"
#include "desktop/windows/window_control.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

// Reads the elements one parameter at a time until an empty one or an error.
void ReadElements(Engine& e, DialogRecord& d) {
    while (e.state.errorCode == engine::kNoError) {
        Text element = engine::GetParam(e);
        element.truncate(kMaxElement);
        if (element.empty()) return;
        if (element[0] == U'-') {
            // The rest of this line is ignored; the definition goes on at the next one.
            ++e.state.currentLine;
            e.scan.lineText.clear();
            if (e.state.currentLine < e.source().lineCount()) {
                e.source().readLine(e.state.currentLine, e.scan.lineText);
            }
            e.scan.scanPos = 1;
            e.scan.decoded = nullptr;
            continue;
        }
        if (!AddElement(e, d, element)) e.state.failUnlessFailed(engine::kInvalidCommandParameter);
    }
}

}  // namespace

void CreateDialog(Engine& e, const Text& title) {
    if (e.state.dialogOpen) {
        e.state.errorCode = engine::kDialogExists;
        return;
    }
    const std::array<std::int16_t, 4> g = ReadGeometry(e);
    if (e.state.errorCode != engine::kNoError) return;

    DialogRecord& d = DialogRecordOf(e);
    platform::DialogToolkit* toolkit = e.platform.dialogs;
    d.reset();
    e.state.eventName.clear();
    if (toolkit != nullptr) {
        d.captionHeight = toolkit->captionHeight();
        d.lineHeight = toolkit->pixelsPerInch() / 6 + 2;
        d.height = d.outerHeight(kDesignedClientHeight);
        d.window = toolkit->createWindow(d);
    }
    if (!d.window) {
        e.state.errorCode = engine::kCannotCreateControl;
        return;
    }
    d.caption = engine::EncodeUtf8(title.view());
    d.window->setCaption(d.caption);
    const int top = g[0];
    const int left = g[1];
    const int width = g[2];
    const int height = g[3];
    if (top < 0) {
        d.centred = true;
    } else {
        d.top = top;
    }
    if (left >= 0) d.left = left;
    if (width >= 0) d.width = width;
    if (height >= 0) d.height = height + d.captionHeight;

    ReadElements(e, d);
    if (e.state.errorCode != engine::kNoError) {
        // A definition that failed leaves no window behind: the next CREATEDLG builds anew.
        d.reset();
        return;
    }
    d.window->setPlacement(d.top, d.left, d.width, d.height, d.centred);
    d.window->show();
    e.state.dialogOpen = true;
    RecordShown(e, d);
    PlaceOkCancel(d);
    for (int i = 0; i < d.controlCount; ++i) {
        const std::int16_t k = d.controls[i].kind;
        if (k == kEditKind || k == kCheckKind || k == kListKind) {
            d.controls[i].control->focus();
            break;
        }
    }
}

}  // namespace brenvik::desktop
