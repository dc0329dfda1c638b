#include "platform/wayland/kwin/kwin_window_system.h"
#include "platform/qt/qt_core_application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QThread>

#include "kwin_window_requests.h"
#include "platform/linux/fd_io.h"

namespace brenvik::platform::kwin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const QString kKwinService = QStringLiteral("org.kde.KWin");
const QString kScriptingPath = QStringLiteral("/Scripting");
const QString kScriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
// Where the script's calls arrive (see window_requests.js).
const QString kCallsPath = QStringLiteral("/org/brenvik/KWinScript");
const QString kCallsInterface = QStringLiteral("org.brenvik.KWinScript");

// How long a call to KWin or the bus may take.
constexpr int kBusWaitMs = 2000;
// How long a started script has to make its first call, and KWin to answer a request.
constexpr auto kStartWait = milliseconds(5000);
constexpr auto kAnswerWait = milliseconds(2000);
// KWin gives up waiting for the answer to a call after 25 seconds; a call older than this is
// taken for given up.
constexpr auto kCallGivenUp = milliseconds(20000);
// How long a window has to become the active one, to close, and to take a new frame.
constexpr auto kInputWait = milliseconds(3000);
constexpr auto kCloseWait = milliseconds(2000);
constexpr auto kPlaceWait = milliseconds(1000);
// How often a wait looks at a window again.
constexpr auto kLookAgain = milliseconds(20);
// How long after a program's start its first window is still given the show command.
constexpr int kShowWindowWithinMs = 5000;

// A window as the script lists it.
struct KwinWindow {
    WindowId id = 0;
    std::string caption;
    std::uint32_t pid = 0;
    WindowRect frame;
    bool minimized = false;
    bool active = false;
};

const char* ShowName(ShowMode how) {
    switch (how) {
        case ShowMode::kHide:
            return "hide";
        case ShowMode::kShowNormal:
            return "normal";
        case ShowMode::kShowMaximized:
            return "max";
        case ShowMode::kShowMinimized:
            return "min";
        case ShowMode::kRestore:
            return "restore";
    }
    return "restore";
}

// The object the script calls: it keeps the script's latest call, whose reply is the next
// request, and the answer that call brought. Calls from any connection but KWin's are refused.
// It lives in a thread of its own, whose event loop QtDBus hands the calls to, so that they
// arrive while the program's own thread waits, with or without an event loop of its own.
class ScriptCalls final : public QDBusVirtualObject {
  public:
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& connection) override {
        if (m.type() != QDBusMessage::MethodCallMessage) return false;
        std::unique_lock lock(mutex_);
        if (kwin_.isEmpty() || m.service() != kwin_) {
            lock.unlock();
            connection.send(
                m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                   QStringLiteral("only KWin may call this object")));
            return true;
        }
        if (m.interface() != kCallsInterface || m.member() != QLatin1String("Next") ||
            m.signature() != QLatin1String("s")) {
            lock.unlock();
            connection.send(
                m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                   QStringLiteral("no such method")));
            return true;
        }
        pending_ = m;
        pending_->setDelayedReply(true);
        answer_ = m.arguments().at(0).toString();
        since_ = Clock::now();
        ++calls_;
        changed_.notify_all();
        return true;
    }
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.brenvik.KWinScript\"><method name=\"Next\">"
            "<arg name=\"answer\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"request\" type=\"s\" direction=\"out\"/></method></interface>");
    }

    // The only connection whose calls are taken.
    void acceptFrom(const QString& kwin) {
        std::lock_guard lock(mutex_);
        kwin_ = kwin;
    }
    unsigned calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // The latest call if it is still waiting for its reply and younger than fresh; it is taken.
    std::optional<QDBusMessage> take(Clock::duration fresh) {
        std::lock_guard lock(mutex_);
        std::optional<QDBusMessage> m;
        if (pending_ && Clock::now() - since_ < fresh) m = std::move(pending_);
        pending_.reset();
        return m;
    }
    bool waiting(Clock::duration fresh) {
        std::lock_guard lock(mutex_);
        return pending_ && Clock::now() - since_ < fresh;
    }
    void forget() {
        std::lock_guard lock(mutex_);
        pending_.reset();
    }
    // Waits until a call after the callsBefore-th has come, within bound; its answer then.
    std::optional<QString> awaitCall(unsigned callsBefore, Clock::duration bound) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, bound, [&] { return calls_ != callsBefore; }))
            return std::nullopt;
        return answer_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    QString kwin_;                         // the unique name of the connection of org.kde.KWin
    std::optional<QDBusMessage> pending_;  // the call to reply to with the next request
    QString answer_;                       // what that call brought
    Clock::time_point since_;              // when it came
    unsigned calls_ = 0;                   // how many calls have come
};

// Writes text to a new file that only this user can read or change, in a new directory of its
// own (mode 0700) under the runtime directory (or the temporary one); false when that fails.
bool WritePrivateFile(const std::string& text, std::string& dir, std::string& file) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
    std::string pattern = base + "/brenvik-kwin.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    dir = pattern;
    file = dir + "/window_requests.js";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ::rmdir(dir.c_str());
        return false;
    }
    const bool ok = WriteAll(fd, text.data(), text.size());
    ::close(fd);
    return ok;
}

}  // namespace

struct KwinWindowSystem::Impl {
    std::string scriptName;
    std::function<void(const std::string&)> missing;
    std::unique_ptr<QCoreApplication> app;  // only when this object had to make it
    std::optional<QDBusConnection> bus;
    QThread callsThread;
    std::unique_ptr<ScriptCalls> calls;
    bool registered = false;
    bool loaded = false;
    bool reported = false;
    std::map<QString, WindowId> ids;
    WindowId lastId = 0;
    std::map<WindowId, QString> kwinIds;

    ~Impl() {
        if (loaded) unload();
        if (registered) bus->unregisterObject(kCallsPath);
        if (callsThread.isRunning()) {
            callsThread.quit();
            callsThread.wait();
        }
        calls.reset();
        bus.reset();
        app.reset();
    }

    // Says once why there is no window list; from then on every call fails at once.
    void report(const std::string& line) {
        if (!reported && missing) missing(line);
        reported = true;
    }

    bool busReady() {
        if (!bus) {
            app = qt::ApplicationIfNone();
            bus = QDBusConnection::sessionBus();
            // QtDBus hands incoming calls on only once the application's event loop has run: it
            // posts itself a call for that, which is made here in a program without a loop.
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            calls = std::make_unique<ScriptCalls>();
            calls->moveToThread(&callsThread);
            callsThread.start();
        }
        return bus->isConnected();
    }

    QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                      const char* method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
        m.setArguments(args);
        m.setAutoStartService(false);
        return bus->call(m, QDBus::Block, kBusWaitMs);
    }

    QString owner(const QString& name) {
        const QDBusMessage r =
            call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus"), "GetNameOwner", {name});
        if (r.type() != QDBusMessage::ReplyMessage || r.signature() != QLatin1String("s"))
            return {};
        return r.arguments().at(0).toString();
    }

    QDBusMessage scripting(const char* method, const QVariantList& args) {
        return call(kKwinService, kScriptingPath, kScriptingInterface, method, args);
    }

    void unload() {
        scripting("unloadScript", {QString::fromStdString(scriptName)});
        loaded = false;
        calls->forget();
    }

    // Loads the script and waits for its first call.
    bool load() {
        const QString name = QString::fromStdString(scriptName);
        const QDBusMessage there = scripting("isScriptLoaded", {name});
        if (there.type() == QDBusMessage::ReplyMessage && there.arguments().value(0).toBool())
            scripting("unloadScript", {name});
        const std::string text = "var brenvikService = \"" + bus->baseService().toStdString() +
                                 "\";\n" + std::string(kWindowRequestsScript);
        std::string dir, file;
        if (!WritePrivateFile(text, dir, file)) {
            report(
                "no window can be found on this desktop (KDE): the KWin script cannot be "
                "written");
            return false;
        }
        const unsigned before = calls->calls();
        const QDBusMessage r = scripting("loadScript", {QString::fromStdString(file), name});
        bool ok = r.type() == QDBusMessage::ReplyMessage && r.arguments().value(0).toInt() >= 0;
        if (ok) {
            loaded = true;
            scripting("start", {});
            ok = calls->awaitCall(before, kStartWait).has_value();
        }
        ::unlink(file.c_str());
        ::rmdir(dir.c_str());
        if (!ok) {
            if (loaded) unload();
            report("no window can be found on this desktop (KDE): KWin did not run its script (" +
                   (r.type() == QDBusMessage::ErrorMessage ? r.errorMessage().toStdString()
                                                           : std::string("no call came")) +
                   ")");
        }
        return ok;
    }

    // The script, loaded and waiting for a request; false (said once) when it cannot be had.
    bool ready() {
        if (reported) return false;
        if (!busReady()) {
            report(
                "no window can be found on this desktop (KDE): the session bus cannot be "
                "reached");
            return false;
        }
        if (loaded && calls->waiting(kCallGivenUp)) return true;
        const QString kwin = owner(kKwinService);
        if (kwin.isEmpty()) {
            report(
                "no window can be found on this desktop (KDE): KWin's scripting "
                "(org.kde.KWin) is not on the session bus");
            return false;
        }
        calls->acceptFrom(kwin);
        if (!registered) {
            registered = bus->registerVirtualObject(kCallsPath, calls.get());
            if (!registered) {
                report("no window can be found on this desktop (KDE): " + kCallsPath.toStdString() +
                       " cannot be offered on the session bus");
                return false;
            }
        }
        if (loaded) unload();
        return load();
    }

    // Sends a request to the script and returns its answer.
    std::optional<QJsonValue> ask(const QJsonObject& request) {
        if (!ready()) return std::nullopt;
        std::optional<QDBusMessage> m = calls->take(kCallGivenUp);
        // The call may have grown too old since ready() looked: the script is loaded anew.
        if (!m && (!ready() || !(m = calls->take(kCallGivenUp)))) return std::nullopt;
        const unsigned before = calls->calls();
        bus->send(m->createReply(
            QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))));
        const std::optional<QString> answer = calls->awaitCall(before, kAnswerWait);
        if (!answer) {
            // The script is lost: load it again next time.
            unload();
            return std::nullopt;
        }
        const QJsonDocument d = QJsonDocument::fromJson(answer->toUtf8());
        if (d.isArray()) return QJsonValue(d.array());
        if (!d.isObject() || d.object().contains(QLatin1String("error"))) return std::nullopt;
        return QJsonValue(d.object());
    }

    bool askOk(QJsonObject request, WindowId w) {
        const auto it = kwinIds.find(w);
        if (it == kwinIds.end()) return false;
        request[QLatin1String("id")] = it->second;
        const std::optional<QJsonValue> a = ask(request);
        return a && a->toObject().value(QLatin1String("ok")).toBool();
    }

    WindowId idOf(const QString& kwinId) {
        const auto it = ids.find(kwinId);
        if (it != ids.end()) return it->second;
        ids.emplace(kwinId, ++lastId);
        kwinIds.emplace(lastId, kwinId);
        return lastId;
    }

    std::vector<KwinWindow> list() {
        std::vector<KwinWindow> out;
        const std::optional<QJsonValue> a = ask({{QStringLiteral("op"), QStringLiteral("list")}});
        if (!a || !a->isArray()) return out;
        for (const QJsonValue& v : a->toArray()) {
            const QJsonObject o = v.toObject();
            KwinWindow w;
            w.id = idOf(o.value(QLatin1String("id")).toString());
            w.caption = o.value(QLatin1String("caption")).toString().toStdString();
            w.pid = static_cast<std::uint32_t>(o.value(QLatin1String("pid")).toInteger());
            w.frame = {o.value(QLatin1String("x")).toInt(), o.value(QLatin1String("y")).toInt(),
                       o.value(QLatin1String("width")).toInt(),
                       o.value(QLatin1String("height")).toInt()};
            w.minimized = o.value(QLatin1String("minimized")).toBool();
            w.active = o.value(QLatin1String("active")).toBool();
            out.push_back(std::move(w));
        }
        return out;
    }

    std::optional<KwinWindow> window(WindowId w) {
        if (kwinIds.find(w) == kwinIds.end()) return std::nullopt;
        for (KwinWindow& k : list()) {
            if (k.id == w) return std::move(k);
        }
        return std::nullopt;
    }

    // Looks at the window until holds(it) (nullopt when it is gone), within bound.
    template <class Holds>
    bool lookUntil(WindowId w, Holds holds, Clock::duration bound) {
        const auto deadline = Clock::now() + bound;
        while (true) {
            if (holds(window(w))) return true;
            if (Clock::now() >= deadline || !loaded) return false;
            std::this_thread::sleep_for(kLookAgain);
        }
    }
};

KwinWindowSystem::KwinWindowSystem(std::string scriptName,
                                   std::function<void(const std::string&)> missing)
    : impl_(std::make_unique<Impl>()) {
    impl_->scriptName = std::move(scriptName);
    impl_->missing = std::move(missing);
}

KwinWindowSystem::~KwinWindowSystem() = default;

WindowId KwinWindowSystem::findWindow(const std::function<bool(std::string_view title)>& matches) {
    for (const KwinWindow& w : impl_->list()) {
        if (matches(w.caption)) return w.id;
    }
    return 0;
}

bool KwinWindowSystem::isIconic(WindowId w) {
    const std::optional<KwinWindow> k = impl_->window(w);
    return k && k->minimized;
}

void KwinWindowSystem::raise(WindowId w) {
    show(w, ShowMode::kRestore);
}

void KwinWindowSystem::show(WindowId w, ShowMode how) {
    impl_->askOk({{QStringLiteral("op"), QStringLiteral("show")},
                  {QStringLiteral("how"), QString::fromLatin1(ShowName(how))}},
                 w);
}

void KwinWindowSystem::setTopmost(WindowId w) {
    impl_->askOk({{QStringLiteral("op"), QStringLiteral("above")}}, w);
}

void KwinWindowSystem::close(WindowId w) {
    if (!impl_->askOk({{QStringLiteral("op"), QStringLiteral("close")}}, w)) return;
    impl_->lookUntil(
        w, [](const std::optional<KwinWindow>& k) { return !k; }, kCloseWait);
}

bool KwinWindowSystem::frameRect(WindowId w, WindowRect& r) {
    const std::optional<KwinWindow> k = impl_->window(w);
    if (!k) return false;
    r = k->frame;
    return true;
}

void KwinWindowSystem::moveResize(WindowId w, const WindowRect& r) {
    if (!impl_->askOk({{QStringLiteral("op"), QStringLiteral("place")},
                       {QStringLiteral("x"), r.left},
                       {QStringLiteral("y"), r.top},
                       {QStringLiteral("width"), r.width},
                       {QStringLiteral("height"), r.height}},
                      w)) {
        return;
    }
    // KWin takes the new frame at once and tells the client; a client that keeps a size of its
    // own answers with it, which KWin then takes.
    impl_->lookUntil(
        w, [&](const std::optional<KwinWindow>& k) { return !k || k->frame == r; }, kPlaceWait);
}

std::uint32_t KwinWindowSystem::processOf(WindowId w) {
    const std::optional<KwinWindow> k = impl_->window(w);
    return k ? k->pid : 0;
}

void KwinWindowSystem::showFirstWindowOf(std::uint32_t pid, ShowMode how) {
    impl_->ask({{QStringLiteral("op"), QStringLiteral("watch")},
                {QStringLiteral("pid"), static_cast<qint64>(pid)},
                {QStringLiteral("how"), QString::fromLatin1(ShowName(how))},
                {QStringLiteral("ms"), kShowWindowWithinMs}});
}

bool KwinWindowSystem::awaitInput(WindowId w) {
    return impl_->lookUntil(
        w, [](const std::optional<KwinWindow>& k) { return k && k->active; }, kInputWait);
}

std::string ProbeKwinScripting() {
    const std::unique_ptr<QCoreApplication> app = qt::ApplicationIfNone();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {};
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    m << kKwinService;
    const QDBusMessage r = bus.call(m, QDBus::Block, kBusWaitMs);
    if (r.type() != QDBusMessage::ReplyMessage || !r.arguments().value(0).toBool()) return {};
    return "kwin (scripting over D-Bus)";
}

}  // namespace brenvik::platform::kwin
