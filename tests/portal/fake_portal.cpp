/*
 * Plays the portal's side of a remote desktop session, one D-Bus call at a time. CreateSession
 * fixes the session path that the later calls must name, SelectDevices stores the options that
 * Start answers from, and key calls are appended to a list. Calls are handled apart from the
 * test's thread, so the state they share with the setters and getters is guarded by mutex_.
 */
#include "tests/portal/fake_portal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMetaObject>

namespace brenvik::tests {
namespace {

constexpr char kDesktopPath[] = "/org/freedesktop/portal/desktop";

// The portal's name of a caller in its objects' paths: ":1.42" as "1_42".
QString SenderPart(const QString& sender) {
    QString s = sender;
    return s.remove(0, 1).replace('.', '_');
}

}  // namespace

// The object moves to its thread before it is registered, so that calls can be served while the
// test's thread is blocked in the client. The && chain claims the service name last: whoever sees
// the name finds the object already there. A failure at any step leaves started_ false.
FakePortal::FakePortal()
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "brenvik-fake-portal")) {
    thread_.start();
    moveToThread(&thread_);
    started_ = bus_.isConnected() &&
               bus_.registerVirtualObject(kDesktopPath, this, QDBusConnection::SubPath) &&
               bus_.registerService("org.freedesktop.portal.Desktop");
}

// The thread is stopped and waited for before the members it uses go away. Connections are kept by
// name in Qt, so without the last call the next FakePortal would be handed this old one.
FakePortal::~FakePortal() {
    bus_.unregisterService("org.freedesktop.portal.Desktop");
    bus_.unregisterObject(kDesktopPath, QDBusConnection::UnregisterTree);
    thread_.quit();
    thread_.wait();
    QDBusConnection::disconnectFromBus("brenvik-fake-portal");
}

void FakePortal::setConsent(Consent c) {
    std::lock_guard lock(mutex_);
    consent_ = c;
}

void FakePortal::setRestoreToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    restoreToken_ = token;
}

QVariantMap FakePortal::selectOptions() {
    std::lock_guard lock(mutex_);
    return selectOptions_;
}

std::vector<FakePortal::Key> FakePortal::keys() {
    std::lock_guard lock(mutex_);
    return keys_;
}

bool FakePortal::closed() {
    std::lock_guard lock(mutex_);
    return closed_;
}

QString FakePortal::introspect(const QString&) const {
    return {};
}

// The unsigned code and the map give the signal the D-Bus signature "ua{sv}" that the portal's
// Response has; a signed code would change it.
void FakePortal::respond(const QDBusConnection& c, const QString& request, unsigned code,
                         const QVariantMap& results) {
    QDBusMessage signal =
        QDBusMessage::createSignal(request, "org.freedesktop.portal.Request", "Response");
    signal << code << results;
    c.send(signal);
}

bool FakePortal::handleMessage(const QDBusMessage& m, const QDBusConnection& c) {
    const QString member = m.member();
    const QVariantList args = m.arguments();
    // From sender ":1.42" with handle_token "t1" this makes
    // "/org/freedesktop/portal/desktop/request/1_42/t1".
    const auto requestPath = [&](const QVariantMap& options) {
        return QString(kDesktopPath) + "/request/" + SenderPart(m.service()) + "/" +
               options.value("handle_token").toString();
    };
    const auto sessionOf = [&](const QVariant& v) { return v.value<QDBusObjectPath>().path(); };
    // Held until the call is answered. What a call records is stored before its reply is sent, so
    // a client that waited for the reply can be checked at once.
    std::unique_lock lock(mutex_);
    if (m.interface() == "org.freedesktop.portal.Session" && member == "Close") {
        // The latest Close decides: one on a path other than the current session's sets this back
        // to false, though it gets a reply too.
        closed_ = m.path() == session_;
        c.send(m.createReply());
        return true;
    }
    if (m.interface() != "org.freedesktop.portal.RemoteDesktop" || m.path() != kDesktopPath)
        return false;
    if (member == "CreateSession" && args.size() == 1) {
        const QVariantMap options = qdbus_cast<QVariantMap>(args[0]);
        const QString request = requestPath(options);
        session_ = QString(kDesktopPath) + "/session/" + SenderPart(m.service()) + "/" +
                   options.value("session_handle_token").toString();
        c.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        // The handle goes out as a string here, while later calls bring it as an object path,
        // which sessionOf unpacks.
        respond(c, request, 0, {{"session_handle", session_}});
        return true;
    }
    if (member == "SelectDevices" && args.size() == 2 && sessionOf(args[0]) == session_) {
        selectOptions_ = qdbus_cast<QVariantMap>(args[1]);
        const QString request = requestPath(selectOptions_);
        c.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        respond(c, request, 0, {});
        return true;
    }
    if (member == "Start" && args.size() == 3 && sessionOf(args[0]) == session_) {
        const QString request = requestPath(qdbus_cast<QVariantMap>(args[2]));
        c.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        // Grants just the device types that SelectDevices asked for: types 1 gives devices 1, and
        // no types gives 0.
        QVariantMap results{
            {"devices", QVariant::fromValue(selectOptions_.value("types").toUInt())}};
        if (!restoreToken_.empty())
            results.insert("restore_token", QString::fromStdString(restoreToken_));
        // With kNoAnswer neither line applies: the client has its request path but waits for a
        // Response that does not come.
        if (consent_ == Consent::kGranted) respond(c, request, 0, results);
        if (consent_ == Consent::kRefused) respond(c, request, 1, {});
        return true;
    }
    // Consent is not looked at, so an empty key list in a test means that the client sent none.
    if (member == "NotifyKeyboardKeysym" && args.size() == 4 && sessionOf(args[0]) == session_) {
        keys_.push_back({static_cast<std::uint32_t>(args[2].toInt()), args[3].toUInt()});
        c.send(m.createReply());
        return true;
    }
    // Reached by an unknown member, a wrong number of arguments or a session handle other than the
    // current one.
    c.send(m.createErrorReply("org.freedesktop.DBus.Error.InvalidArgs", "not as the portal"));
    return true;
}

}  // namespace brenvik::tests
