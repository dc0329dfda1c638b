#include "ide/services.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/dialog/qt/dlg_form.h"
#include "desktop/install.h"
#include "engine/engine.h"
#include "engine/settings_file.h"
#include "functions/install.h"
#include "platform/canberra/canberra_sound.h"
#include "platform/dbus/dbus_dde_client.h"
#include "platform/gnome/gnome_window_system.h"
#include "platform/icu/icu_collation.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/lazy_accessibility.h"
#include "platform/linux/lazy_kwin_window_system.h"
#include "platform/linux/posix_clock.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/posix_number_locale.h"
#include "platform/linux/posix_program_launcher.h"
#include "platform/linux/posix_system_info.h"
#include "platform/linux/program_files.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_cursor.h"
#include "platform/qt/qt_display_metrics.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_input_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_own_windows.h"
#include "platform/qt/qt_readable_watch.h"
#include "platform/qt/qt_timer.h"
#include "platform/sqlite/sqlite_key_store.h"
#include "platform/wayland/fake_input_keys.h"
#include "platform/wayland/wayland_clipboard.h"
#include "platform/wayland/wayland_display_metrics.h"
#include "platform/wayland/wayland_screen_pixels.h"
#include "platform/wayland/wayland_window_system.h"
#include "platform/wayland/wayland_window_watch.h"
#include "platform/x11/x11_display_metrics.h"
#include "platform/x11/x11_hotkeys.h"
#include "platform/x11/x11_screen_pixels.h"
#include "platform/x11/x11_window_system.h"
#include "platform/x11/x11_window_watch.h"

namespace brenvik::ide {

void WireServices(ServiceStore& store, engine::Platform& p) {
    p.messageBox = store.make<platform::QtMessageBox>();
    p.events = store.make<platform::QtEventPump>();
    p.timer = store.make<platform::QtTimer>();
    p.clock = store.make<platform::PosixClock>();
    auto* programs = store.make<platform::PosixProgramLauncher>();
    p.processes = programs;
    p.numberLocale = store.make<platform::PosixNumberLocale>();
    auto* files = store.make<platform::PosixFileSystem>();
    p.files = files;
    // On Wayland the compositor's clipboard control reads and sets the clipboard also while no
    // window of the program has the focus, which Qt's clipboard cannot; GNOME offers none, so
    // there the clipboard is Qt's, through the program's own windows.
    const bool wayland = platform::CurrentDesktopSession() == platform::DesktopSession::kWayland;
    const bool gnome = wayland && platform::CurrentDesktopIsGnome();
    const auto missing = [](const std::string& line) {
        std::fprintf(stderr, "veltra: %s\n", line.c_str());
    };
    if (wayland && !gnome) {
        p.clipboard = store.make<platform::wayland::WaylandClipboard>(
            platform::wayland::WaylandClipboard::Keeper(), missing);
    } else {
        p.clipboard = store.make<platform::QtClipboard>();
    }
    p.inputBox = store.make<platform::QtInputBox>();
    p.fileDialog = store.make<platform::QtFileDialog>();
    p.cursor = store.make<platform::QtCursor>();
    p.programs = programs;
    p.sound = store.make<platform::CanberraSound>();
    // On X11 the screen's figures come from the server, as vlt reads them (Qt counts in pixels
    // scaled by the desktop's resolution); elsewhere from Qt's screen.
    platform::DisplayMetrics* metrics = nullptr;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        metrics = store.make<platform::x11::X11DisplayMetrics>();
    } else if (wayland) {
        metrics = store.make<platform::wayland::WaylandDisplayMetrics>();
    } else {
        metrics = store.make<platform::QtDisplayMetrics>();
    }
    p.systemInfo = store.make<platform::PosixSystemInfo>(metrics);
    p.keyStore = store.make<platform::SqliteKeyStore>(files->settingsDirectory());
    p.dde = store.make<platform::DbusDdeClient>();
    p.accessibility =
        store.make<platform::LazyAccessibility>(platform::ModulePath(BRENVIK_ACCESSIBILITY_MODULE));
    if (wayland && platform::CurrentDesktopIsKde()) {
        // KDE Plasma: the windows through KWin's scripting, the keys through its fake input.
        p.windows = store.make<platform::LazyKwinWindowSystem>(
            platform::ModulePath(BRENVIK_KWIN_MODULE),
            std::make_unique<platform::wayland::FakeInputKeys>(missing), missing);
    } else if (gnome) {
        // GNOME: the windows through Brenvik's shell extension, the keys through the portal.
        platform::GnomeDriverSetup setup;
        setup.missing = missing;
        setup.accessibility = p.accessibility;
        setup.loadToken = [files] { return engine::ReadRemoteDesktopToken(*files); };
        setup.saveToken = [files](const std::string& t) {
            engine::WriteRemoteDesktopToken(*files, t);
        };
        p.windows = store.make<platform::gnome::GnomeWindowSystem>(std::move(setup));
    } else if (wayland) {
        p.windows = store.make<platform::wayland::WaylandWindowSystem>(missing);
    } else {
        auto* windows = store.make<platform::x11::X11WindowSystem>([](const std::string& why) {
            std::fprintf(stderr, "veltra: no X display (%s): no window can be found\n",
                         why.c_str());
        });
        p.windows = windows;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            windows->connectNow();
            // The program's own windows are found as Qt left them, on the very next line.
            store.make<platform::QtOwnWindows>(*windows);
        }
    }
    // The desktop tools (news of windows, hotkeys, the screen's colours): X11's; on a Wayland
    // session the window list's news and the screen's copies of wlroots compositors.
    if (wayland) {
        auto* readable = store.make<platform::QtReadableWatch>();
        p.windowWatch = store.make<platform::wayland::WaylandWindowWatch>(*readable);
        p.screen = store.make<platform::wayland::WaylandScreenPixels>(*readable);
    } else if (platform::CurrentDesktopSession() == platform::DesktopSession::kX11) {
        auto* readable = store.make<platform::QtReadableWatch>();
        p.windowWatch = store.make<platform::x11::X11WindowWatch>(*readable);
        p.hotkeys = store.make<platform::x11::X11Hotkeys>(*readable);
        p.screen = store.make<platform::x11::X11ScreenPixels>(*readable);
    }
    p.collation = store.make<platform::IcuCollation>();
    p.dialogs = store.make<desktop::qt::QtDialogToolkit>();
}

void InstallLayers(engine::Engine& e) {
    functions::Install(e);
    desktop::Install(e);
}

}  // namespace brenvik::ide
