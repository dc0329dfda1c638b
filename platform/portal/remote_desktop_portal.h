// A session of the desktop portal's remote desktop (org.freedesktop.portal.RemoteDesktop): input
// sent to the desktop as the user's own, with the user's consent. The portal asks once; a
// session that asked to persist gets a restore token, and the next session that brings it back
// is started without asking again. Desktop-neutral: GNOME's and KDE's portal back ends serve it.
//
// The calls block (QtDBus underneath, on the session bus); they work in a program without a Qt
// event loop, and make the Qt application object QtDBus needs when the program has none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace brenvik::platform::portal {

// The devices a session asks for: the bits of the portal's "types".
enum DeviceType : std::uint32_t {
    kKeyboard = 1,
    kPointer = 2,
    kTouchscreen = 4,
};

struct RemoteDesktopOptions {
    std::uint32_t devices = kKeyboard;
    // The token an earlier session was given, or empty to ask the user.
    std::string restoreToken;
    // Whether to ask that the user's consent be kept until revoked (a restore token comes back).
    bool persist = true;
    // How long the user has to answer the portal's consent dialog.
    int consentTimeoutMs = 120000;
    // How long every other step may take.
    int callTimeoutMs = 5000;
};

class RemoteDesktopSession {
  public:
    // Creates a session, selects the devices and starts it. Null, with why set to a line that
    // says what failed (no portal on the bus, the user's refusal, a step that timed out), when it
    // could not be started.
    static std::unique_ptr<RemoteDesktopSession> Open(const RemoteDesktopOptions& options,
                                                      std::string& why);
    // Closes the session.
    ~RemoteDesktopSession();
    RemoteDesktopSession(const RemoteDesktopSession&) = delete;
    RemoteDesktopSession& operator=(const RemoteDesktopSession&) = delete;

    // The devices the user allowed.
    std::uint32_t devices() const;
    // The token for the next session (keep it in the settings), empty when the portal gave none.
    const std::string& restoreToken() const;

    // Presses (down) or releases a key named by its X keysym; the compositor finds a key of the
    // layout for it. False when the portal refused or the session is gone.
    bool keysym(std::uint32_t keysym, bool down);
    // The same for a key named by its evdev code (linux/input-event-codes.h).
    bool keycode(std::uint32_t evdevCode, bool down);

  private:
    struct Impl;
    explicit RemoteDesktopSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace brenvik::platform::portal
