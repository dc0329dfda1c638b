/*
 * Chooses the window, clipboard and screen drivers for the desktop session vlt runs in, and
 * describes that choice as text. The constructor, the report and the clipboard server each ask for
 * the session kind themselves, so a change to one choice has to be repeated in the others. On
 * Wayland the constructor and the report then look for KDE before GNOME and otherwise use the
 * general Wayland drivers. The drivers get callbacks that print their complaints to the caller's
 * stream.
 */
#include "console/desktop_drivers.h"

#include "console/clipboard_keeper.h"
#include "engine/settings_file.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/lazy_accessibility.h"
#include "platform/linux/lazy_kwin_window_system.h"
#include "platform/linux/lazy_gnome_window_system.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/program_files.h"
#include "platform/wayland/fake_input_keys.h"
#include "platform/wayland/wayland_clipboard.h"
#include "platform/wayland/wayland_display_metrics.h"
#include "platform/wayland/wayland_session.h"
#include "platform/wayland/wayland_window_system.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_display_loss.h"
#include "platform/x11/x11_display_metrics.h"
#include "platform/x11/x11_window_system.h"

namespace brenvik::console {

namespace {

platform::GnomeDriverSetup GnomeSetup(std::function<void(const std::string&)> missing,
                                      platform::Accessibility* accessibility,
                                      platform::FileSystem* files) {
    platform::GnomeDriverSetup setup;
    setup.missing = std::move(missing);
    setup.accessibility = accessibility;
    // Without a file system both token callbacks stay unset.
    if (files != nullptr) {
        // The callbacks keep the bare pointer, so the file system has to outlive whatever holds
        // this setup.
        setup.loadToken = [files] { return engine::ReadRemoteDesktopToken(*files); };
        setup.saveToken = [files](const std::string& t) {
            engine::WriteRemoteDesktopToken(*files, t);
        };
    }
    return setup;
}

}  // namespace

DesktopDrivers::DesktopDrivers(std::FILE* err) {
    if (platform::CurrentDesktopSession() == platform::DesktopSession::kWayland) {
        // Captures the stream pointer by value: the drivers can report after the constructor has
        // returned, as long as err is still open.
        const auto missing = [err](const std::string& line) {
            std::fprintf(err, "vlt: %s\n", line.c_str());
        };
        metrics_ = std::make_unique<platform::wayland::WaylandDisplayMetrics>();
        // The clipboard is handed the function that starts the keeper process, which holds the
        // text after vlt has ended.
        clipboard_ =
            std::make_unique<platform::wayland::WaylandClipboard>(StartClipboardKeeper, missing);
        if (platform::CurrentDesktopIsKde()) {
            // KDE Plasma: the windows through KWin's scripting, the keys through its fake input.
            windows_ = std::make_unique<platform::LazyKwinWindowSystem>(
                platform::ModulePath(BRENVIK_KWIN_MODULE),
                std::make_unique<platform::wayland::FakeInputKeys>(missing), missing);
        } else if (platform::CurrentDesktopIsGnome()) {
            // GNOME: the windows through Brenvik's shell extension, the keys through the portal.
            accessibility_ = std::make_unique<platform::LazyAccessibility>(
                platform::ModulePath(BRENVIK_ACCESSIBILITY_MODULE));
            files_ = std::make_unique<platform::PosixFileSystem>();
            // Built after accessibility_ and files_, because the setup takes their raw pointers;
            // moved above them, it would get null for both.
            windows_ = std::make_unique<platform::LazyGnomeWindowSystem>(
                platform::ModulePath(BRENVIK_GNOME_MODULE),
                GnomeSetup(missing, accessibility_.get(), files_.get()));
        } else {
            windows_ = std::make_unique<platform::wayland::WaylandWindowSystem>(missing);
        }
        return;
    }
    // Every session other than Wayland ends here, also one with no display at all: kNone gets the
    // X11 drivers too.
    metrics_ = std::make_unique<platform::x11::X11DisplayMetrics>();
    clipboard_ = std::make_unique<platform::X11Clipboard>(StartClipboardKeeper);
    windows_ = std::make_unique<platform::x11::X11WindowSystem>([err](const std::string& why) {
        std::fprintf(err, "vlt: no display available (%s): no window can be found\n", why.c_str());
    });
    // From then on the window commands and keystrokes fail (@OK false) and the run goes on.
    platform::x11::OnDisplayLost([err] {
        // Captures err and not this, so the callback does not depend on the object's lifetime,
        // only on the stream's.
        std::fputs("vlt: the display went away: window commands and keystrokes fail from now on\n",
                   err);
    });
}

DesktopDrivers::~DesktopDrivers() = default;

std::string DriverLines() {
    switch (platform::CurrentDesktopSession()) {
        case platform::DesktopSession::kNone:
            return "  desktop: none (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
        case platform::DesktopSession::kX11:
            return "  windows: x11 (EWMH)\n  moving and sizing: x11\n  keys: x11 (XTest)\n"
                   "  clipboard: x11 (CLIPBOARD selection)\n  screen: x11\n";
        case platform::DesktopSession::kWayland:
            break;
    }
    // Only Wayland gets this far, as the other cases have returned. The probe fills in every
    // driver name, and the KDE and GNOME branches replace windows, geometry and keys; clipboard
    // and screen stay as probed.
    platform::wayland::WaylandDrivers d = platform::wayland::ProbeWaylandDrivers();
    if (!d.connected) return "  desktop: wayland, but the compositor cannot be reached\n";
    if (platform::CurrentDesktopIsKde()) {
        d.windows = d.geometry =
            platform::KwinWindowsDriver(platform::ModulePath(BRENVIK_KWIN_MODULE));
        d.keys = platform::wayland::FakeInputKeys::Probe();
    } else if (platform::CurrentDesktopIsGnome()) {
        d.windows = d.geometry = std::string("gnome (Brenvik's GNOME Shell extension ") +
                                 platform::kGnomeExtensionUuid + ")";
        d.keys = "desktop portal (org.freedesktop.portal.RemoteDesktop)";
    }
    return "  windows: " + d.windows + "\n  moving and sizing: " + d.geometry +
           "\n  keys: " + d.keys + "\n  clipboard: " + d.clipboard + "\n  screen: " + d.screen +
           "\n";
}

int ServeSessionClipboard(const std::string& text, int readyFd) {
    // Runs in the keeper process, which inherited vlt's environment and works out the session kind
    // again from there. readyFd is the pipe on which StartClipboardKeeper waits for one byte.
    if (platform::CurrentDesktopSession() == platform::DesktopSession::kWayland)
        return platform::wayland::WaylandClipboard::Serve(text, readyFd);
    return platform::X11Clipboard::Serve(text, readyFd);
}

}  // namespace brenvik::console
