// Message boxes as QMessageBox: the caption, the icon and the buttons the style flags ask for.
#pragma once

#include <QMessageBox>
#include <vector>

#include "platform/message_box.h"

namespace brenvik::platform {

// The buttons, icon and keys a style asks for. Button sets (low four bits): 0 OK, 1 OK Cancel,
// 2 Abort Retry Ignore, 3 Yes No Cancel, 4 Yes No, 5 Retry Cancel; any other value is OK alone.
// Icons (next four bits): 16 stop, 32 question, 48 exclamation, 64 information, else none. Bits
// 256 and 512 make the second or third button the default instead of the first. Escape and the
// window's close button give the answer the box's Cancel would, or for a box without Cancel its
// negative button (No, Abort), or OK for a box that has only OK.
struct MessageBoxLayout {
    struct Button {
        QMessageBox::StandardButton button;
        int answer;
    };
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<Button> buttons;
    int defaultIndex = 0;
    int escapeAnswer = kIdOk;
};

MessageBoxLayout LayoutForStyle(int style);

// The width a box needs to show caption in full in its frame's title bar (font: the title's).
int CaptionFitWidth(const QString& caption, const QFont& font);

class QtMessageBox final : public MessageBox {
  public:
    // A modal box with the text shown as plain text; returns the answer of the button chosen.
    // Ctrl+C puts the caption, the text and the buttons on the clipboard.
    int show(std::string_view text, std::string_view caption, int style) override;
};

}  // namespace brenvik::platform
