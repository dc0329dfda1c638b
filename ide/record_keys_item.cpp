// Tools ▸ Record Keys (and the toolbar's toggle): the first choice starts recording the keys typed
// into other programs' windows, the second stops and writes them into the script above the caret's
// line as WINDOW ACTIVATE and WINDOW SEND lines.
#include <QAction>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "ide/key_recording.h"
#include "ide/prompts.h"
#include "ide/script_window.h"
#include "platform/linux/desktop_session.h"

namespace brenvik::ide {

void ScriptWindow::recordKeysItemClick() {
    QAction* item = action("RecordKeysItem");
    auto* session = findChild<KeyRecording*>(QStringLiteral("KeyRecording"));
    if (session == nullptr) {
        if (platform::CurrentDesktopSession() == platform::DesktopSession::kWayland) {
            if (item != nullptr) item->setChecked(false);
            prompts_.warn(
                QStringLiteral("Keys cannot be recorded: a Wayland session gives no "
                               "program the keys typed into other programs' windows."));
            return;
        }
        session = new KeyRecording(findChild<QFrame*>(QStringLiteral("Panel1")), nullptr, this);
        std::string why;
        if (!session->start(why)) {
            delete session;
            if (item != nullptr) item->setChecked(false);
            prompts_.warn(QStringLiteral("Keys cannot be recorded: ") +
                          QString::fromStdString(why));
            return;
        }
        if (item != nullptr) item->setChecked(true);
        return;
    }
    const std::vector<std::string> lines = session->stop();
    delete session;
    if (item != nullptr) item->setChecked(false);
    if (lines.empty() || mmScript_->isReadOnly()) return;
    QString text;
    for (const std::string& line : lines)
        text += QString::fromStdString(line) + QLatin1Char('\n');
    QTextCursor c = mmScript_->textCursor();
    c.movePosition(QTextCursor::StartOfBlock);
    c.insertText(text);
    mmScript_->setTextCursor(c);
}

}  // namespace brenvik::ide
