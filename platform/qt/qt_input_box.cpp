#include "platform/qt/qt_input_box.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>

#include "platform/qt/qt_modal_gate.h"
#include "platform/qt/qt_text.h"

namespace brenvik::platform {

bool QtInputBox::ask(std::string_view caption, std::string_view prompt, std::string& text) {
    if (ModalGate::refused()) return false;

    QInputDialog dialog;
    dialog.setWindowTitle(ShownText(caption));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(CutToCodePoints(ShownText(prompt), kInputPromptMax));
    dialog.setTextValue(CutToCodePoints(ToQString(text), kInputTextMax));
    // The prompt is the script's text, never markup.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // The field holds at most 255 characters; one outside the Basic Multilingual Plane counts
    // twice here, and the cut below keeps the result to 255 code points all the same.
    if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(kInputTextMax);
    if (dialog.exec() != QDialog::Accepted) return false;
    text = ToUtf8(CutToCodePoints(dialog.textValue(), kInputTextMax));
    return true;
}

}  // namespace brenvik::platform
