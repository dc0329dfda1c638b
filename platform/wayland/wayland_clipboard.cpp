#include "platform/wayland/wayland_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/fd_io.h"
#include "platform/linux/signals_blocked.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_session.h"
#include "platform/wayland/wayland_window_system.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace brenvik::platform::wayland {
namespace {

// The types text is offered under, and those read, in the order of preference.
constexpr const char* kOfferedTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING",
                                         "TEXT", "STRING"};
constexpr const char* kUtf8Types[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                      "TEXT"};
constexpr const char* kLatin1Type = "STRING";
// How long the clipboard's owner has to give its text.
constexpr int kReadMs = 1000;

using Clock = std::chrono::steady_clock;

std::string FromLatin1(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
        } else {
            out.push_back(static_cast<char>(0xc0 | (ch >> 6)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3f)));
        }
    }
    return out;
}

// Writes all of text to fd and closes it; a reader that goes away ends the writing.
void WriteAndClose(int fd, const std::string& text) {
    WriteAll(fd, text.data(), text.size());
    close(fd);
}

// One seat's clipboard on one connection: the offer that holds the clipboard now, and the text
// this program offers, if it holds the clipboard.
class Device {
  public:
    explicit Device(WaylandConnection& c) : c_(c) {
        device_ = zwlr_data_control_manager_v1_get_data_device(c.dataControlManager(), c.seat());
        static const zwlr_data_control_device_v1_listener listener = {DataOffer, Selection,
                                                                      Finished, Primary};
        zwlr_data_control_device_v1_add_listener(device_, &listener, this);
        c.roundtrip();
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() {
        dropSource();
        for (auto& [offer, types] : offers_)
            zwlr_data_control_offer_v1_destroy(offer);
        if (device_ != nullptr) zwlr_data_control_device_v1_destroy(device_);
        c_.roundtrip();
    }

    bool finished() const { return device_ == nullptr; }
    bool owned() const { return source_ != nullptr; }
    const std::string& text() const { return text_; }

    // Takes the clipboard with text (or with nothing on it when empty is true).
    bool set(const std::string& text, bool empty) {
        if (device_ == nullptr) return false;
        dropSource();
        if (empty) {
            zwlr_data_control_device_v1_set_selection(device_, nullptr);
            text_.clear();
            return c_.roundtrip();
        }
        source_ = zwlr_data_control_manager_v1_create_data_source(c_.dataControlManager());
        static const zwlr_data_control_source_v1_listener listener = {Send, Cancelled};
        zwlr_data_control_source_v1_add_listener(source_, &listener, this);
        for (const char* type : kOfferedTypes)
            zwlr_data_control_source_v1_offer(source_, type);
        text_ = text;
        zwlr_data_control_device_v1_set_selection(device_, source_);
        return c_.roundtrip() && source_ != nullptr;
    }

    bool read(std::string& text) {
        text.clear();
        if (device_ == nullptr) return false;
        c_.roundtrip();
        if (source_ != nullptr) {
            text = text_;
            return true;
        }
        const auto it = offers_.find(selection_);
        if (selection_ == nullptr || it == offers_.end()) return false;
        const std::vector<std::string>& types = it->second;
        const auto has = [&](const char* t) {
            return std::find(types.begin(), types.end(), t) != types.end();
        };
        const char* type = nullptr;
        for (const char* t : kUtf8Types) {
            if (has(t)) {
                type = t;
                break;
            }
        }
        const bool latin1 = type == nullptr && has(kLatin1Type);
        if (latin1) type = kLatin1Type;
        if (type == nullptr) return false;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        zwlr_data_control_offer_v1_receive(selection_, type, fds[1]);
        close(fds[1]);
        c_.flush();
        const bool whole = ReadAll(fds[0], text);
        close(fds[0]);
        if (latin1) text = FromLatin1(text);
        return whole;
    }

    // The selection changed to what another client offers.
    bool takenOver() const { return takenOver_; }

  private:
    static bool ReadAll(int fd, std::string& out) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kReadMs);
        char buf[4096];
        while (true) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            const int n = poll(&p, 1, static_cast<int>(left.count()));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) return true;
            out.append(buf, static_cast<std::size_t>(got));
        }
    }

    void dropSource() {
        if (source_ == nullptr) return;
        zwlr_data_control_source_v1_destroy(source_);
        source_ = nullptr;
    }

    static void OfferType(void* data, zwlr_data_control_offer_v1* offer, const char* type) {
        static_cast<Device*>(data)->offers_[offer].emplace_back(type);
    }
    static void DataOffer(void* data, zwlr_data_control_device_v1*,
                          zwlr_data_control_offer_v1* offer) {
        auto* d = static_cast<Device*>(data);
        d->offers_[offer];
        static const zwlr_data_control_offer_v1_listener listener = {OfferType};
        zwlr_data_control_offer_v1_add_listener(offer, &listener, d);
    }
    void replace(zwlr_data_control_offer_v1*& held, zwlr_data_control_offer_v1* offer) {
        if (held != nullptr && held != offer) {
            offers_.erase(held);
            zwlr_data_control_offer_v1_destroy(held);
        }
        held = offer;
    }
    static void Selection(void* data, zwlr_data_control_device_v1*,
                          zwlr_data_control_offer_v1* offer) {
        auto* d = static_cast<Device*>(data);
        d->replace(d->selection_, offer);
        // An offer while this program's source holds the clipboard is that source's own.
        if (d->source_ == nullptr && offer != nullptr) d->takenOver_ = true;
    }
    static void Primary(void* data, zwlr_data_control_device_v1*,
                        zwlr_data_control_offer_v1* offer) {
        auto* d = static_cast<Device*>(data);
        d->replace(d->primary_, offer);
    }
    static void Finished(void* data, zwlr_data_control_device_v1* device) {
        auto* d = static_cast<Device*>(data);
        zwlr_data_control_device_v1_destroy(device);
        d->device_ = nullptr;
    }
    static void Send(void* data, zwlr_data_control_source_v1*, const char*, int fd) {
        WriteAndClose(fd, static_cast<Device*>(data)->text_);
    }
    static void Cancelled(void* data, zwlr_data_control_source_v1* source) {
        auto* d = static_cast<Device*>(data);
        if (d->source_ == source) {
            d->source_ = nullptr;
            d->takenOver_ = true;
        }
        zwlr_data_control_source_v1_destroy(source);
    }

    WaylandConnection& c_;
    zwlr_data_control_device_v1* device_ = nullptr;
    zwlr_data_control_source_v1* source_ = nullptr;
    std::string text_;
    std::map<zwlr_data_control_offer_v1*, std::vector<std::string>> offers_;
    zwlr_data_control_offer_v1* selection_ = nullptr;
    zwlr_data_control_offer_v1* primary_ = nullptr;
    bool takenOver_ = false;
};

// Handles the connection's events until stop() is true, waking for the event descriptor too.
void ServeEvents(WaylandConnection& c, int wakeFd, const std::function<bool()>& stop,
                 const std::function<void()>& woken) {
    wl_display* d = c.display();
    while (!stop() && !c.lost()) {
        while (wl_display_prepare_read(d) != 0)
            wl_display_dispatch_pending(d);
        c.flush();
        pollfd p[2] = {{wl_display_get_fd(d), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int n = poll(p, wakeFd >= 0 ? 2 : 1, -1);
        if (n > 0 && (p[0].revents & POLLIN) != 0) {
            wl_display_read_events(d);
        } else {
            wl_display_cancel_read(d);
        }
        if (n > 0 && (p[0].revents & (POLLERR | POLLHUP)) != 0) return;
        wl_display_dispatch_pending(d);
        if (n > 0 && wakeFd >= 0 && (p[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t r = read(wakeFd, &count, sizeof count);
            woken();
        }
    }
}

}  // namespace

// The thread that owns the connection: the calls of the clipboard run on it, one at a time, and
// between them it serves the requests for the text.
class WaylandClipboard::Worker {
  public:
    static std::unique_ptr<Worker> Start(std::string& why) {
        std::unique_ptr<WaylandConnection> c = WaylandConnection::Open(why, IgnoredInterfaces());
        if (!c) return nullptr;
        if (c->dataControlManager() == nullptr || c->seat() == nullptr) {
            why = "no clipboard on this desktop (" + DesktopName() +
                  "): the compositor offers no zwlr_data_control_manager_v1 (wlroots compositors "
                  "such as sway, labwc, Wayfire and Hyprland do)";
            return nullptr;
        }
        auto w = std::unique_ptr<Worker>(new Worker(std::move(c)));
        const SignalsBlocked blocked;
        w->thread_ = std::thread(&Worker::run, w.get());
        return w;
    }

    ~Worker() {
        call([this] { stopping_ = true; });
        thread_.join();
        device_.reset();
        c_.reset();
        close(wake_);
    }

    template <typename F>
    auto call(F f) -> decltype(f()) {
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        {
            std::lock_guard lock(mutex_);
            tasks_.emplace_back([&task] { task(); });
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t w = write(wake_, &one, sizeof one);
        return result.get();
    }

    Device& device() { return *device_; }

  private:
    explicit Worker(std::unique_ptr<WaylandConnection> c)
        : c_(std::move(c)), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        device_ = std::make_unique<Device>(*c_);
    }

    void run() {
        ServeEvents(
            *c_, wake_, [this] { return stopping_; }, [this] { runTasks(); });
        // A lost connection: the calls still waiting, and those to come, get their answers.
        while (!stopping_)
            runTasksWhenWoken();
    }

    void runTasks() {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& t : tasks)
            t();
    }

    void runTasksWhenWoken() {
        pollfd p{wake_, POLLIN, 0};
        poll(&p, 1, -1);
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t r = read(wake_, &count, sizeof count);
        runTasks();
    }

    std::unique_ptr<WaylandConnection> c_;
    std::unique_ptr<Device> device_;
    int wake_;
    std::thread thread_;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
};

WaylandClipboard::WaylandClipboard(Keeper keeper,
                                   std::function<void(const std::string& line)> missing)
    : keeper_(std::move(keeper)), missing_(std::move(missing)) {}

WaylandClipboard::~WaylandClipboard() {
    if (!worker_) return;
    std::string text;
    const bool owned = worker_->call([&] {
        text = worker_->device().text();
        return worker_->device().owned();
    });
    worker_.reset();
    if (owned && keeper_) keeper_(text);
}

WaylandClipboard::Worker* WaylandClipboard::worker() {
    if (worker_ || unavailable_) return worker_.get();
    std::string why;
    worker_ = Worker::Start(why);
    if (!worker_) {
        unavailable_ = true;
        if (missing_) missing_(why);
    }
    return worker_.get();
}

bool WaylandClipboard::readText(std::string& text) {
    text.clear();
    Worker* w = worker();
    if (w == nullptr) return false;
    return w->call([&] { return w->device().read(text); });
}

bool WaylandClipboard::setText(std::string_view utf8) {
    Worker* w = worker();
    if (w == nullptr) return false;
    const std::string text(utf8);
    return w->call([&] { return w->device().set(text, false); });
}

bool WaylandClipboard::clear() {
    Worker* w = worker();
    if (w == nullptr) return false;
    return w->call([&] { return w->device().set(std::string(), true); });
}

int WaylandClipboard::Serve(const std::string& text, int readyFd) {
    std::string why;
    std::unique_ptr<WaylandConnection> c = WaylandConnection::Open(why, IgnoredInterfaces());
    if (!c) return 69;
    if (c->dataControlManager() == nullptr || c->seat() == nullptr) return 1;
    Device device(*c);
    if (!device.set(text, false)) return 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(readyFd, &byte, 1);
    close(readyFd);
    ServeEvents(
        *c, -1, [&] { return !device.owned() || device.finished(); }, [] {});
    return 0;
}

}  // namespace brenvik::platform::wayland
