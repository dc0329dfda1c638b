#include "platform/qt/qt_message_box.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QShortcut>

#include "platform/qt/qt_modal_gate.h"
#include "platform/qt/qt_text.h"

namespace brenvik::platform {
namespace {

// Answers of the buttons that platform/message_box.h does not name.
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;

using SB = QMessageBox::StandardButton;

// What Ctrl+C in a box puts on the clipboard: the caption, the text and the buttons, each
// between two rules, as the message boxes of Windows do it.
QString CopiedText(const QMessageBox& box) {
    const QString rule = QStringLiteral("---------------------------\n");
    QString buttons;
    // The "&" marks a button's keyboard mnemonic and is not part of the visible label.
    for (const QAbstractButton* b : box.buttons())
        buttons += b->text().remove(u'&') + u"   "_qs;
    return rule + box.windowTitle() + u'\n' + rule + box.text() + u'\n' + rule + buttons + u'\n' +
           rule;
}

}  // namespace

// The style holds three fields of four bits: button set, icon and default button, from the lowest
// up. For example 292 (0x124) is 4 + 32 + 256: Yes and No, the question icon, and index 1, so No
// is the default.
MessageBoxLayout LayoutForStyle(int style) {
    MessageBoxLayout layout;
    switch (style & 0x0F) {
        case kMbOkCancel:
            layout.buttons = {{SB::Ok, kIdOk}, {SB::Cancel, kIdCancel}};
            layout.escapeAnswer = kIdCancel;
            break;
        case 2:
            layout.buttons = {
                {SB::Abort, kIdAbort}, {SB::Retry, kIdRetry}, {SB::Ignore, kIdIgnore}};
            layout.escapeAnswer = kIdAbort;
            break;
        case 3:
            layout.buttons = {{SB::Yes, kIdYes}, {SB::No, kIdNo}, {SB::Cancel, kIdCancel}};
            layout.escapeAnswer = kIdCancel;
            break;
        case kMbYesNo:
            layout.buttons = {{SB::Yes, kIdYes}, {SB::No, kIdNo}};
            layout.escapeAnswer = kIdNo;
            break;
        case 5:
            layout.buttons = {{SB::Retry, kIdRetry}, {SB::Cancel, kIdCancel}};
            layout.escapeAnswer = kIdCancel;
            break;
        // Covers kMbOk as well as the values 6 to 15, which select no set here.
        default:
            layout.buttons = {{SB::Ok, kIdOk}};
            layout.escapeAnswer = kIdOk;
            break;
    }
    // The icon is compared as a whole field, not bit by bit: 48 contains the bits of both 16 and
    // 32.
    switch (style & 0xF0) {
        case kMbIconStop:
            layout.icon = QMessageBox::Critical;
            break;
        case kMbIconQuestion:
            layout.icon = QMessageBox::Question;
            break;
        case kMbIconExclamation:
            layout.icon = QMessageBox::Warning;
            break;
        case kMbIconInformation:
            layout.icon = QMessageBox::Information;
            break;
        default:
            layout.icon = QMessageBox::NoIcon;
            break;
    }
    const int defaultIndex = (style >> 8) & 0x0F;
    // An index past the last button falls back to the first: 2 is valid with three buttons, but
    // becomes 0 with OK and Cancel.
    layout.defaultIndex = defaultIndex < static_cast<int>(layout.buttons.size()) ? defaultIndex : 0;
    return layout;
}

int QtMessageBox::show(std::string_view text, std::string_view caption, int style) {
    const MessageBoxLayout layout = LayoutForStyle(style);
    if (ModalGate::refused()) return layout.escapeAnswer;

    QMessageBox box(layout.icon, ShownText(caption), ShownText(text), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, int>> answers;
    QAbstractButton* escape = nullptr;
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        QPushButton* b = box.addButton(layout.buttons[i].button);
        answers.emplace_back(b, layout.buttons[i].answer);
        if (static_cast<int>(i) == layout.defaultIndex) box.setDefaultButton(b);
        if (layout.buttons[i].answer == layout.escapeAnswer) escape = b;
    }
    box.setEscapeButton(escape);
    QShortcut copy(QKeySequence::Copy, &box);
    QObject::connect(&copy, &QShortcut::activated,
                     [&box] { QGuiApplication::clipboard()->setText(CopiedText(box)); });
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, answer] : answers) {
        if (button == clicked) return answer;
    }
    return layout.escapeAnswer;
}

}  // namespace brenvik::platform
