#include "platform/dbus/dbus_dde_client.h"
#include "platform/qt/qt_core_application.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QString>
#include <QVariant>

#include "platform/dbus/dde_bus_name.h"
#include "platform/linux/fd_io.h"
#include "platform/qt/qt_text.h"

namespace brenvik::platform {
namespace {

// How long Connect, Request and Poke wait for the server.
constexpr auto kReplyWait = std::chrono::milliseconds(1000);
// Qt times a reply with a coarse timer, which may fire up to 5% early; its own time-out is set
// this much later, so that the wait above, kept by the client's own clock, ends first.
constexpr auto kQtTimerSlack = std::chrono::milliseconds(200);
// How often a call waiting for its reply looks whether it has come: often in the first
// milliseconds, since a server on the same machine answers within a fraction of one, and then once
// a millisecond.
constexpr auto kQuickReplyTime = std::chrono::milliseconds(10);
constexpr auto kQuickReplyPoll = std::chrono::microseconds(50);
constexpr auto kSlowReplyPoll = std::chrono::microseconds(1000);
// How long a question to the bus itself may take.
constexpr int kBusWaitMs = 1000;
// How long a started server has to take its name on the bus, and how often that is looked at.
constexpr auto kStartWait = std::chrono::milliseconds(5000);
constexpr auto kStartPoll = std::chrono::milliseconds(20);

// A started program that may have to be ended: a pidfd names exactly that process, also after
// it has ended and another has been given its process id. (glibc 2.36 declares the pidfd calls
// without C linkage for C++, so they are made as system calls.)
class StartedProgram {
  public:
    StartedProgram() = default;
    explicit StartedProgram(int pidfd) : pidfd_(pidfd) {}
    StartedProgram(StartedProgram&& o) noexcept : pidfd_(std::exchange(o.pidfd_, -1)) {}
    StartedProgram& operator=(StartedProgram&& o) noexcept {
        std::swap(pidfd_, o.pidfd_);
        return *this;
    }
    ~StartedProgram() {
        if (pidfd_ >= 0) ::close(pidfd_);
    }
    // Asks the program to end (SIGTERM); nothing when it has ended already.
    void end() const {
        if (pidfd_ >= 0) ::syscall(SYS_pidfd_send_signal, pidfd_, SIGTERM, nullptr, 0);
    }

  private:
    int pidfd_ = -1;
};

// Starts program with one argument, detached: its own session, not a child of ours (nothing to
// reap), standard input and output on /dev/null so that it holds none of our pipes open. False
// when it could not be started (not found, not executable). The program waits before its exec
// until this process holds a pidfd of it, so that started names that very process.
bool StartDetached(const std::string& program, const std::string& argument,
                   StartedProgram& started) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(argument.c_str()), nullptr};
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) return false;
    int status[2];
    int go[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        ::close(null);
        return false;
    }
    if (::pipe2(go, O_CLOEXEC) != 0) {
        ::close(null);
        ::close(status[0]);
        ::close(status[1]);
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        if (::fork() == 0) {
            ::close(go[1]);  // so that the parent's close is the end of the pipe
            const pid_t self = ::getpid();
            WriteAll(status[1], &self, sizeof self);
            char byte;
            ReadSome(go[0], &byte, 1);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execvp(argv[0], argv.data());
            const int err = errno;
            WriteAll(status[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(null);
    ::close(status[1]);
    ::close(go[0]);
    bool ok = false;
    if (child > 0) {
        int ignored = 0;
        while (::waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
        }
        pid_t pid = 0;
        if (ReadExactly(status[0], &pid, sizeof pid)) {
            // The program waits for the go, so the pid is still its own.
            started = StartedProgram(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
            ::close(go[1]);
            go[1] = -1;
            // The pipe closes without a word when the program's image has replaced the process.
            int err = 0;
            ok = !ReadExactly(status[0], &err, sizeof err);
        }
    }
    if (go[1] >= 0) ::close(go[1]);
    ::close(status[0]);
    return ok;
}

}  // namespace

struct DbusDdeClient::Impl {
    std::unique_ptr<QCoreApplication> app;  // only when this client had to make it
    std::optional<QDBusConnection> bus;
    QString server;  // the unique bus name of the server in conversation; empty for none
    QString topic;

    ~Impl() {
        bus.reset();
        app.reset();
    }

    bool busReady() {
        if (!bus) {
            app = qt::ApplicationIfNone();
            bus = QDBusConnection::sessionBus();
        }
        return bus->isConnected();
    }

    // Calls method of the server and waits for its answer for kReplyWait at most; after that
    // the answer is an error, and a reply that comes later is dropped.
    QDBusMessage call(const QString& destination, const char* method, const QVariantList& args) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(destination, kDdeObjectPath, kDdeInterface, method);
        m.setArguments(args);
        m.setAutoStartService(false);
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + kReplyWait;
        const auto quick = start + kQuickReplyTime;
        // The reply is taken in by QtDBus's own thread, so it arrives without an event loop here.
        const QDBusPendingCall pending = bus->asyncCall(
            m, static_cast<int>(std::chrono::milliseconds(kReplyWait + kQtTimerSlack).count()));
        while (!pending.isFinished()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                return m.createErrorReply(QDBusError::Timeout, QStringLiteral("no reply in time"));
            }
            const std::chrono::steady_clock::duration pause =
                now < quick ? kQuickReplyPoll : kSlowReplyPoll;
            std::this_thread::sleep_for(std::min(pause, deadline - now));
        }
        return pending.reply();
    }

    bool send(const char* method, const QVariantList& args) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(server, kDdeObjectPath, kDdeInterface, method);
        m.setArguments(args);
        m.setAutoStartService(false);
        if (!bus->send(m)) return false;
        // A message that is only queued is lost if the program ends now. The bus answers a call
        // after it has passed on every message sent before it on this connection, so its answer
        // means the message has left; the server's own work is not waited for.
        QDBusMessage ping = QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping");
        bus->call(ping, QDBus::Block, kBusWaitMs);
        return true;
    }

    bool hasOwner(const QString& name) {
        QDBusMessage m =
            QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "NameHasOwner");
        m << name;
        const QDBusMessage r = bus->call(m, QDBus::Block, kBusWaitMs);
        return r.type() == QDBusMessage::ReplyMessage && r.signature() == "b" &&
               r.arguments().at(0).toBool();
    }

    QString owner(const QString& name) {
        QDBusMessage m =
            QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "GetNameOwner");
        m << name;
        const QDBusMessage r = bus->call(m, QDBus::Block, kBusWaitMs);
        if (r.type() != QDBusMessage::ReplyMessage || r.signature() != "s") return {};
        return r.arguments().at(0).toString();
    }

    // The unique name of the server that accepts a conversation on topic, or the empty text;
    // unknown is set when nobody owns name.
    QString tryConnect(const QString& name, const QString& t, bool& unknown) {
        unknown = false;
        const QDBusMessage r = call(name, "Connect", {t});
        if (r.type() == QDBusMessage::ReplyMessage) {
            if (r.signature() != "b" || !r.arguments().at(0).toBool()) return {};
            // Later calls go to the connection that accepted, not to whoever owns the name then.
            QString sender = r.service();
            if (!sender.startsWith(':')) sender = owner(name);
            return sender;
        }
        unknown = !hasOwner(name);
        return {};
    }
};

DbusDdeClient::DbusDdeClient() : impl_(std::make_unique<Impl>()) {}

DbusDdeClient::~DbusDdeClient() {
    disconnect();
}

bool DbusDdeClient::connect(std::string_view service, std::string_view topic) {
    disconnect();
    if (!impl_->busReady()) return false;
    const QString name = QString::fromStdString(DdeBusName(service));
    const QString t = ToQString(topic);
    bool unknown = false;
    QString server = impl_->tryConnect(name, t, unknown);
    if (server.isEmpty() && unknown) {
        StartedProgram started;
        if (!StartDetached(std::string(service), std::string(topic), started)) return false;
        const auto deadline = std::chrono::steady_clock::now() + kStartWait;
        while (!impl_->hasOwner(name) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kStartPoll);
        }
        // A program that never took the name is no server: it is not left running.
        if (!impl_->hasOwner(name)) {
            started.end();
            return false;
        }
        server = impl_->tryConnect(name, t, unknown);
    }
    if (server.isEmpty()) return false;
    impl_->server = server;
    impl_->topic = t;
    return true;
}

bool DbusDdeClient::request(std::string_view item, std::string& data) {
    data.clear();
    if (impl_->server.isEmpty()) return false;
    const QDBusMessage r = impl_->call(impl_->server, "Request", {impl_->topic, ToQString(item)});
    if (r.type() != QDBusMessage::ReplyMessage || r.signature() != "s") return false;
    data = r.arguments().at(0).toString().toStdString();
    return true;
}

bool DbusDdeClient::poke(std::string_view item, std::string_view data) {
    if (impl_->server.isEmpty()) return false;
    const QDBusMessage r =
        impl_->call(impl_->server, "Poke", {impl_->topic, ToQString(item), ToQString(data)});
    return r.type() == QDBusMessage::ReplyMessage;
}

bool DbusDdeClient::execute(std::string_view command) {
    if (impl_->server.isEmpty()) return false;
    return impl_->send("Execute", {impl_->topic, ToQString(command)});
}

void DbusDdeClient::disconnect() {
    if (impl_->server.isEmpty()) return;
    impl_->send("Disconnect", {impl_->topic});
    impl_->server.clear();
    impl_->topic.clear();
}

}  // namespace brenvik::platform
