/*
 * Opens a remote desktop session through three portal requests in a fixed order, CreateSession,
 * SelectDevices and Start, and then sends key events into it. Each request needs two answers, the
 * reply to the method call and the later Response, while a key event needs only the reply. Open
 * builds everything in an Impl, whose destructor closes the session, so an early return cleans up
 * as well.
 */
#include "platform/portal/remote_desktop_portal.h"
#include "platform/qt/qt_core_application.h"

#include <clocale>
#include <optional>

#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include "platform/portal/portal_request.h"

namespace brenvik::platform::portal {
namespace {

constexpr char kPortal[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kRemoteDesktop[] = "org.freedesktop.portal.RemoteDesktop";
constexpr char kSession[] = "org.freedesktop.portal.Session";
// The portal's "persist_mode": kept until the user revokes it.
constexpr std::uint32_t kPersistUntilRevoked = 2;
// The portal's key states.
constexpr std::uint32_t kReleased = 0;
constexpr std::uint32_t kPressed = 1;

// The text of a session handle, which portals give as a string or as an object path.
QString PathText(const QVariant& v) {
    // The exact type is compared because canConvert alone also accepts types that merely convert.
    // A missing value ends up as an empty text, which Open reports as an error.
    if (v.canConvert<QDBusObjectPath>() && v.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return v.toString();
}

}  // namespace

struct RemoteDesktopSession::Impl {
    std::unique_ptr<QCoreApplication> app;  // only when this session had to make it
    std::optional<QDBusConnection> bus;
    QString session;  // the session's object path
    std::uint32_t devices = 0;
    std::string restoreToken;
    int callTimeoutMs = 0;

    ~Impl() {
        // The session is empty when CreateSession did not succeed, and then there is nothing to
        // close.
        if (bus && !session.isEmpty()) {
            const QDBusMessage close =
                QDBusMessage::createMethodCall(kPortal, session, kSession, "Close");
            bus->call(close, QDBus::Block, callTimeoutMs);
        }
        // The connection goes before the application object, the reverse of the order in busReady.
        bus.reset();
        app.reset();
    }

    bool busReady() {
        // Needed before any request, because the event loop in PortalRequest::await requires an
        // application object.
        if (!app) app = qt::ApplicationIfNone();
        bus = QDBusConnection::sessionBus();
        return bus->isConnected();
    }

    // Calls method of the remote desktop with args, whose last is the options, and waits for the
    // answer of the request it opens. False with why when a step failed.
    bool request(const char* method, QVariantList args, int timeoutMs, QVariantMap& results,
                 std::string& why) {
        // Made before the call so that it is already listening; its destructor stops the listening
        // on every return below.
        PortalRequest req(*bus);
        // args must not be empty. The options are taken out, given the token and put back last:
        // {session, {types}} becomes {session, {types, handle_token}}.
        QVariantMap options = args.takeLast().toMap();
        options.insert("handle_token", req.token());
        args.append(options);
        QDBusMessage m =
            QDBusMessage::createMethodCall(kPortal, kPortalPath, kRemoteDesktop, method);
        m.setArguments(args);
        // callTimeoutMs limits only this reply, which says that the request was accepted;
        // timeoutMs limits the wait for its outcome.
        const QDBusMessage r = bus->call(m, QDBus::Block, callTimeoutMs);
        if (r.type() != QDBusMessage::ReplyMessage) {
            why = "the desktop portal's " + std::string(method) +
                  " failed: " + r.errorMessage().toStdString();
            return false;
        }
        if (!req.await(timeoutMs)) {
            why = "the desktop portal did not answer " + std::string(method) + " in time";
            return false;
        }
        switch (req.response()) {
            case 0:
                // Written on success only; after a failure the caller's map still holds what an
                // earlier request left there.
                results = req.results();
                return true;
            case 1:
                why = "the remote desktop was refused (the portal's " + std::string(method) +
                      " was cancelled)";
                return false;
            default:
                why = "the desktop portal's " + std::string(method) + " ended with an error";
                return false;
        }
    }

    bool notify(const char* method, std::uint32_t code, bool down) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(kPortal, kPortalPath, kRemoteDesktop, method);
        // The D-Bus signature follows from the C++ types, so the cast matters: the portal takes
        // the code as a signed integer and the state as an unsigned one, for keysyms and keycodes
        // alike.
        m << QVariant::fromValue(QDBusObjectPath(session)) << QVariantMap()
          << static_cast<int>(code) << (down ? kPressed : kReleased);
        // True means that the portal replied without an error, not that a window received the key.
        return bus->call(m, QDBus::Block, callTimeoutMs).type() == QDBusMessage::ReplyMessage;
    }
};

std::unique_ptr<RemoteDesktopSession> RemoteDesktopSession::Open(
    const RemoteDesktopOptions& options, std::string& why) {
    auto impl = std::make_unique<Impl>();
    impl->callTimeoutMs = options.callTimeoutMs;
    if (!impl->busReady()) {
        why = "there is no session bus, so no desktop portal";
        return nullptr;
    }
    QVariantMap results;
    // This token names the session; request adds a second one, handle_token, that names the
    // request.
    QVariantMap create{{"session_handle_token", PortalRequest::NewToken()}};
    if (!impl->request("CreateSession", {create}, options.callTimeoutMs, results, why))
        return nullptr;
    // Stored at once, because from here on a failing return has to close the session through
    // ~Impl.
    impl->session = PathText(results.value("session_handle"));
    if (impl->session.isEmpty()) {
        why = "the desktop portal's CreateSession gave no session";
        return nullptr;
    }
    const QDBusObjectPath session(impl->session);
    QVariantMap select{{"types", QVariant::fromValue(options.devices)}};
    // An option that is not wanted is left out of the map, so the portal's own default applies.
    if (options.persist) select.insert("persist_mode", QVariant::fromValue(kPersistUntilRevoked));
    if (!options.restoreToken.empty())
        select.insert("restore_token", QString::fromStdString(options.restoreToken));
    if (!impl->request("SelectDevices", {QVariant::fromValue(session), select},
                       options.callTimeoutMs, results, why))
        return nullptr;
    // Waits for consentTimeoutMs instead of callTimeoutMs, since the user may have to answer a
    // dialog first.
    if (!impl->request("Start", {QVariant::fromValue(session), QString(), QVariantMap()},
                       options.consentTimeoutMs, results, why))
        return nullptr;
    impl->devices = results.value("devices").toUInt();
    impl->restoreToken = results.value("restore_token").toString().toStdString();
    // Bit masks, of which one common bit is enough: asked for 3 and given 1, the session opens and
    // devices() tells what was granted; asked for 1 and given 2, it fails. A missing "devices"
    // counts as 0 and fails too.
    if ((impl->devices & options.devices) == 0) {
        why = "the desktop portal started the remote desktop without the devices asked for";
        return nullptr;
    }
    return std::unique_ptr<RemoteDesktopSession>(new RemoteDesktopSession(std::move(impl)));
}

RemoteDesktopSession::RemoteDesktopSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, whose destructor makes a
// blocking Close call.
RemoteDesktopSession::~RemoteDesktopSession() = default;

std::uint32_t RemoteDesktopSession::devices() const {
    return impl_->devices;
}

const std::string& RemoteDesktopSession::restoreToken() const {
    return impl_->restoreToken;
}

// A key stroke takes two calls, one with down true and one with false; nothing here releases a key
// that is still held.
bool RemoteDesktopSession::keysym(std::uint32_t keysym, bool down) {
    return impl_->notify("NotifyKeyboardKeysym", keysym, down);
}

bool RemoteDesktopSession::keycode(std::uint32_t evdevCode, bool down) {
    return impl_->notify("NotifyKeyboardKeycode", evdevCode, down);
}

}  // namespace brenvik::platform::portal
