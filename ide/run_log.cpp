#include "ide/run_log.h"

#include <QScrollBar>

#include "platform/qt/qt_text.h"

namespace brenvik::ide {

RunLog::RunLog(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("RunLog"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A long run keeps its last lines.
    setMaximumBlockCount(10000);
    hide();
}

void RunLog::setOn(bool on) {
    on_ = on;
    setVisible(on);
}

void RunLog::add(const QString& caption, const QString& text) {
    appendPlainText(caption + QStringLiteral(": ") + text);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int RunLogBoxes::show(std::string_view text, std::string_view caption, int style) {
    constexpr int kInfoStyle = platform::kMbOk | platform::kMbIconInformation;
    if (log_.on() && style == kInfoStyle) {
        log_.add(platform::ShownText(caption), platform::ShownText(text));
        return platform::kIdOk;
    }
    return boxes_.show(text, caption, style);
}

}  // namespace brenvik::ide
