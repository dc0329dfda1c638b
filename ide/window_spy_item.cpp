// Tools ▸ Window Spy: opens the spy (or brings it to the front), on X11 and on Wayland
// compositors built on wlroots; its Insert writes the line at the start of the caret's line,
// unless a run makes the editor read-only.
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "engine/engine.h"
#include "ide/prompts.h"
#include "ide/script_window.h"
#include "ide/window_spy.h"
#include "platform/linux/desktop_session.h"
#include "platform/wayland/wayland_session.h"
#include "platform/wayland/wayland_window_probe.h"
#include "platform/x11/x11_window_probe.h"

namespace brenvik::ide {

void ScriptWindow::windowSpyItemClick() {
    if (auto* open = window()->findChild<WindowSpy*>(QStringLiteral("WindowSpy"))) {
        open->show();
        open->raise();
        return;
    }
    std::unique_ptr<platform::WindowProbe> probe;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        probe = std::make_unique<platform::x11::X11WindowProbe>();
    } else if (platform::CurrentDesktopSession() == platform::DesktopSession::kWayland &&
               platform::wayland::ProbeWaylandDrivers().windows.starts_with("wayland")) {
        // A compositor with the window list of wlroots.
        probe = std::make_unique<platform::wayland::WaylandWindowProbe>();
    } else {
        prompts_.warn("The Window Spy needs an X11 desktop (or XWayland).");
        return;
    }
    QPlainTextEdit* editor = mmScript_;
    auto* spy = new WindowSpy(
        std::move(probe), e_.platform.screen,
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
