/*
 * Talks to the GNOME Shell extension with blocking method calls on the session bus. Each public
 * method first makes sure the connection is up, then goes through Call, which sends the message
 * and turns the reply or D-Bus error name into a ShellAnswer. The connection is opened on first
 * use and kept in Impl for later calls; list also checks the reply's signature before unpacking
 * it.
 */
#include "platform/gnome/shell_windows.h"
#include "platform/qt/qt_core_application.h"

#include <clocale>
#include <optional>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace brenvik::platform::gnome {
namespace {

constexpr char kName[] = "org.brenvik.Windows";
constexpr char kPath[] = "/org/brenvik/Windows";
constexpr char kInterface[] = "org.brenvik.Windows1";
constexpr char kRefused[] = "org.brenvik.Windows.Error.Refused";
// How long the shell has to answer: it answers within milliseconds, but its main loop may be
// busy for a while (starting, drawing an animation on a loaded machine).
constexpr int kCallMs = 10000;

}  // namespace

struct ShellWindows::Impl {
    std::unique_ptr<QCoreApplication> app;  // only when this client had to make it
    std::optional<QDBusConnection> bus;

    ~Impl() {
        // The connection handle goes before the application object it was opened under.
        bus.reset();
        app.reset();
    }

    bool busReady() {
        // Runs once: bus stays set even when connecting failed, so later calls only ask
        // isConnected again. The application comes first because QtDBus expects one to exist.
        if (!bus) {
            app = qt::ApplicationIfNone();
            bus = QDBusConnection::sessionBus();
        }
        return bus->isConnected();
    }
};

ShellWindows::ShellWindows() : impl_(std::make_unique<Impl>()) {}

ShellWindows::~ShellWindows() = default;

namespace {

ShellAnswer Call(std::optional<QDBusConnection>& bus, const char* method, const QVariantList& args,
                 QDBusMessage& reply, std::string& error) {
    QDBusMessage m = QDBusMessage::createMethodCall(kName, kPath, kInterface, method);
    m.setArguments(args);
    // An absent extension gives an error at once instead of making the bus try to start a service
    // for the name.
    m.setAutoStartService(false);
    reply = bus->call(m, QDBus::Block, kCallMs);
    if (reply.type() == QDBusMessage::ReplyMessage) return ShellAnswer::kDone;
    error = reply.errorMessage().toStdString();
    const QString name = reply.errorName();
    if (name == kRefused) return ShellAnswer::kRefused;
    // No owner for the name, or an owner without this object or interface, counts as the extension
    // being off; other errors, a timeout among them, fall through to kFailed.
    if (name == QDBusError::errorString(QDBusError::ServiceUnknown) ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name == QDBusError::errorString(QDBusError::UnknownObject) ||
        name == QDBusError::errorString(QDBusError::UnknownInterface))
        return ShellAnswer::kOff;
    return ShellAnswer::kFailed;
}

}  // namespace

ShellAnswer ShellWindows::list(std::vector<ShellWindow>& out) {
    out.clear();
    if (!impl_->busReady()) {
        lastError_ = "there is no session bus";
        return ShellAnswer::kOff;
    }
    QDBusMessage reply;
    const ShellAnswer a = Call(impl_->bus, "List", {}, reply, lastError_);
    if (a != ShellAnswer::kDone) return a;
    // Extraction below trusts the types blindly, so any other shape stops here. This also
    // guarantees that arguments() has a first element.
    if (reply.signature() != "a(tssuiiiibbb)") {
        lastError_ = "the extension answered List with " + reply.signature().toStdString();
        return ShellAnswer::kFailed;
    }
    const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        ShellWindow w;
        qulonglong id = 0;
        QString title;
        QString wmClass;
        uint pid = 0;
        arg.beginStructure();
        // The order must follow the signature: t id, ss title and class, u pid, iiii frame, bbb
        // states.
        arg >> id >> title >> wmClass >> pid >> w.frame.left >> w.frame.top >> w.frame.width >>
            w.frame.height >> w.minimized >> w.maximized >> w.focused;
        arg.endStructure();
        w.id = id;
        w.title = title.toStdString();
        w.wmClass = wmClass.toStdString();
        w.pid = pid;
        out.push_back(std::move(w));
    }
    arg.endArray();
    return ShellAnswer::kDone;
}

ShellAnswer ShellWindows::act(const char* method, std::uint64_t id) {
    if (!impl_->busReady()) return ShellAnswer::kOff;
    QDBusMessage reply;
    // The id is sent as qulonglong, which QtDBus marshals as t, the type List uses for it.
    return Call(impl_->bus, method, {QVariant::fromValue(qulonglong(id))}, reply, lastError_);
}

ShellAnswer ShellWindows::moveResize(std::uint64_t id, const WindowRect& frame) {
    if (!impl_->busReady()) return ShellAnswer::kOff;
    QDBusMessage reply;
    return Call(
        impl_->bus, "MoveResize",
        {QVariant::fromValue(qulonglong(id)), frame.left, frame.top, frame.width, frame.height},
        reply, lastError_);
}

}  // namespace brenvik::platform::gnome
