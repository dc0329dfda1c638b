// Tools ▸ Window Spy: opens the spy (or brings it to the front), on X11; its Insert writes the line
// at the start of the caret's line, unless a run makes the editor read-only.
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "engine/engine.h"
#include "ide/prompts.h"
#include "ide/script_window.h"
#include "ide/window_spy.h"
#include "platform/x11/x11_window_probe.h"

namespace brenvik::ide {

void ScriptWindow::windowSpyItemClick() {
    if (auto* open = window()->findChild<WindowSpy*>(QStringLiteral("WindowSpy"))) {
        open->show();
        open->raise();
        return;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        prompts_.warn("The Window Spy needs an X11 desktop (or XWayland).");
        return;
    }
    QPlainTextEdit* editor = mmScript_;
    auto* spy = new WindowSpy(
        std::make_unique<platform::x11::X11WindowProbe>(), e_.platform.screen,
        [editor](const QString& line) {
            if (editor->isReadOnly()) return false;
            QTextCursor c = editor->textCursor();
            c.movePosition(QTextCursor::StartOfBlock);
            c.insertText(line + QLatin1Char('\n'));
            editor->setTextCursor(c);
            return true;
        },
        window());
    spy->setAttribute(Qt::WA_DeleteOnClose);
    spy->show();
}

}  // namespace brenvik::ide
