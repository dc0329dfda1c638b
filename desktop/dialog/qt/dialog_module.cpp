// Script dialogs as a module for vlt (see platform/linux/module_entries.h): the Qt toolkit with
// an application object of its own, made only when a display can be reached.
#include <wayland-client.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <memory>

#include "desktop/dialog/qt/dlg_form.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/module_entries.h"
#include "platform/qt/qt_cursor.h"

namespace {

using brenvik::platform::CurrentDesktopSession;
using brenvik::platform::DesktopSession;

bool PlatformChosen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && *platform != '\0';
}

// Whether Qt's platform plugin can start: a chosen platform is trusted; otherwise the session's
// compositor or X display must answer (Qt would end the program if it could not connect).
bool DisplayAvailable() {
    if (PlatformChosen()) return true;
    if (CurrentDesktopSession() == DesktopSession::kWayland) {
        wl_display* d = wl_display_connect(nullptr);
        if (d != nullptr) wl_display_disconnect(d);
        return d != nullptr;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return ok;
}

class ModuleToolkit;
ModuleToolkit* made = nullptr;

class ModuleToolkit final : public brenvik::platform::DialogToolkit {
  public:
    ModuleToolkit() {
        made = this;
        if (QCoreApplication::instance() == nullptr) {
            // Qt's platform is the session's, where the user has not chosen one: the dialogs are
            // then windows that the window commands see.
            static char name[] = "vlt";
            static char option[] = "-platform";
            static char wayland[] = "wayland";
            static char xcb[] = "xcb";
            static char* argv[] = {name, nullptr, nullptr, nullptr};
            static int argc = 1;
            if (!PlatformChosen()) {
                argv[argc++] = option;
                argv[argc++] = CurrentDesktopSession() == DesktopSession::kWayland ? wayland : xcb;
            }
            app_ = std::make_unique<QApplication>(argc, argv);
        }
    }
    ~ModuleToolkit() override {
        made = nullptr;
        cursor.reset();
        // Windows closed last are deleted before the application goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<brenvik::platform::DialogWindow> createWindow(
        brenvik::platform::DialogWindowEvents& events) override {
        return qt_.createWindow(events);
    }
    int captionHeight() override { return qt_.captionHeight(); }
    int pixelsPerInch() override { return qt_.pixelsPerInch(); }

    std::unique_ptr<brenvik::platform::QtCursor> cursor =
        std::make_unique<brenvik::platform::QtCursor>();

  private:
    std::unique_ptr<QApplication> app_;
    brenvik::desktop::qt::QtDialogToolkit qt_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) brenvik::platform::DialogToolkit*
BRENVIK_DIALOG_MODULE_ENTRY() {
    if (!DisplayAvailable()) return nullptr;
    return new ModuleToolkit;
}

extern "C" __attribute__((visibility("default"))) void BRENVIK_DIALOG_PUMP_ENTRY() {
    if (QCoreApplication::instance() == nullptr) return;
    QCoreApplication::processEvents();
    // Outside an event loop of its own, windows closed by their users are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

extern "C" __attribute__((visibility("default"))) void BRENVIK_DIALOG_CURSOR_ENTRY(int hourglass) {
    using Shape = brenvik::platform::Cursor::Shape;
    if (made != nullptr) made->cursor->set(hourglass != 0 ? Shape::kHourglass : Shape::kArrow);
}
