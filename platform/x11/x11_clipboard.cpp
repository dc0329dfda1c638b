/*
 * Puts text on the X11 CLIPBOARD selection and reads it from there, with one thread doing the work
 * on the xcb connection. Callers queue a job through call, wake the thread by an eventfd and wait
 * for the answer, while run takes turns between X events, jobs and deadlines. Setting text only
 * claims the selection: the bytes stay here and are handed out when another program asks. A read
 * spans several events, so its state waits in read_ until finishRead answers the caller. At the
 * end the text is offered to the clipboard manager, or else to the keeper, because a selection is
 * lost with its owner.
 */
#include "platform/x11/x11_clipboard.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/linux/signals_blocked.h"
#include "platform/utf8.h"

namespace brenvik::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long the owner of the clipboard has to answer a read, and the clipboard manager to take
// the text at the end.
constexpr auto kReadTimeout = std::chrono::seconds(1);
// Bounds how long the end of the program waits for a manager that never answers.
constexpr auto kSaveTimeout = std::chrono::seconds(2);
// How long a caller waits for the worker to take up a request (it never takes this long unless
// the display stops answering).
constexpr auto kRequestTimeout = std::chrono::seconds(3);
// Longest text accepted from another program.
constexpr std::size_t kMaxRead = 1 << 20;

}  // namespace

// Owns the connection and does all its work on one thread; callers hand it requests.
class X11Clipboard::Worker {
  public:
    // False when there is no display.
    bool connect();
    ~Worker();
    // Hands the text to the clipboard manager, where there is one, and ends the thread.
    void finish();
    // After finish: the text this program still owns on the clipboard (no manager took it).
    std::optional<std::string> stillOwned() const;
    // Waits until another program takes the clipboard, or the display goes.
    void waitUntilTaken();

    bool readText(std::string& text);
    bool setText(std::string_view utf8);
    bool clear();

  private:
    // kNone means this window does not hold the selection. kEmpty means it does but has nothing to
    // give: reads here fail at once, and requests for text from other programs are refused.
    enum class Ownership { kNone, kText, kEmpty };

    // One read in progress, kept between the events that carry it on. The type is that of the
    // property last taken, and finishRead uses it to tell Latin-1 from UTF-8; data gathers the
    // pieces of an incremental transfer.
    struct PendingRead {
        std::function<void(bool, std::string)> done;
        std::size_t target = 0;  // which of textTargets() is asked for
        bool incremental = false;
        xcb_atom_t type = XCB_ATOM_NONE;
        std::string data;
        Clock::time_point deadline;
    };

    // Runs job on the worker thread and waits for its answer.
    bool call(std::function<void(std::function<void(bool, std::string)>)> job, std::string* out);
    void run();
    void wake();
    void handle(xcb_generic_event_t* event);
    void answerRequest(const xcb_selection_request_event_t& request);
    void onSelectionNotify(const xcb_selection_notify_event_t& notify);
    void onPropertyNotify(const xcb_property_notify_event_t& notify);
    void startRead(std::function<void(bool, std::string)> done);
    void convert(xcb_atom_t target);
    // The text targets asked for, best first: UTF8_STRING, STRING, TEXT.
    std::array<xcb_atom_t, 3> textTargets() const { return {utf8_, XCB_ATOM_STRING, text_}; }
    // Asks the owner for the next text target; when none is left the read finds no text.
    void convertNext();
    // Whether data of this type (and these bytes) is text this program reads.
    bool isText(xcb_atom_t type, std::string_view bytes) const;
    // Reads and deletes the property the owner wrote the text (or a piece of it) to; nullptr
    // when the read fails. The caller frees the reply.
    xcb_get_property_reply_t* takeProperty();
    void finishRead(bool ok, std::string text);
    bool own(Ownership ownership, std::string text);
    void startSave();
    xcb_atom_t atom(const char* name);

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t window_ = 0;
    // Lets a caller interrupt the poll in run, which otherwise sleeps until the X socket has
    // something or a deadline comes.
    int wakeFd_ = -1;
    std::thread thread_;

    xcb_atom_t clipboard_ = 0, utf8_ = 0, text_ = 0, targets_ = 0, timestamp_ = 0, plain_ = 0,
               plainUtf8_ = 0, incr_ = 0, compound_ = 0, manager_ = 0, saveTargets_ = 0,
               property_ = 0, saveProperty_ = 0;

    // Touched by the worker thread only.
    Ownership ownership_ = Ownership::kNone;
    // The text as setText received it, and empty unless ownership_ is kText. stillOwned reads it
    // from another thread, but only after the join.
    std::string owned_;
    std::optional<PendingRead> read_;
    // Keeps run going after stop_ is set, so that the manager's requests for the text still get an
    // answer.
    bool saving_ = false;
    bool savedByManager_ = false;  // the manager took the text; it owns the clipboard now
    Clock::time_point saveDeadline_;

    // Shared with the callers.
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    // Set by finish together with the last job; from then on call refuses new ones.
    bool stop_ = false;
    // Set once the connection has failed and the thread is about to end; call then refuses at once
    // instead of waiting for its timeout.
    bool broken_ = false;
    bool taken_ = false;  // another program took the clipboard from this one
    std::condition_variable takenCv_;
};

// The 0 asks the server to create the atom if it does not exist yet. Each call is a round trip,
// and a failed one gives XCB_ATOM_NONE.
xcb_atom_t X11Clipboard::Worker::atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        conn_, xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t a = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// May fail halfway: the destructor then closes whatever was opened, and finish does nothing
// because no thread was started.
bool X11Clipboard::Worker::connect() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    int screenNumber = 0;
    // With DISPLAY ":0.1" screenNumber becomes 1, and the loop below steps once to reach that
    // screen's root. A failed xcb_connect still returns an object, so the error has to be asked
    // for separately.
    conn_ = xcb_connect(nullptr, &screenNumber);
    if (conn_ == nullptr || xcb_connection_has_error(conn_) != 0) return false;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem == 0) return false;

    window_ = xcb_generate_id(conn_);
    // Property changes must be selected, for they announce the pieces of an incremental read. The
    // selection events arrive without being asked for.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The window is never mapped; it exists to be the selection's owner and to hold the properties
    // that reads are delivered in.
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, it.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, it.data->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    clipboard_ = atom("CLIPBOARD");
    utf8_ = atom("UTF8_STRING");
    text_ = atom("TEXT");
    targets_ = atom("TARGETS");
    timestamp_ = atom("TIMESTAMP");
    plain_ = atom("text/plain");
    plainUtf8_ = atom("text/plain;charset=utf-8");
    incr_ = atom("INCR");
    compound_ = atom("COMPOUND_TEXT");
    manager_ = atom("CLIPBOARD_MANAGER");
    saveTargets_ = atom("SAVE_TARGETS");
    property_ = atom("BRENVIK_CLIPBOARD");
    saveProperty_ = atom("BRENVIK_SAVE_TARGETS");
    if (xcb_connection_has_error(conn_) != 0 || clipboard_ == XCB_ATOM_NONE) return false;

    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return false;
    // The signals are the interpreter thread's (see SignalsBlocked).
    const SignalsBlocked blocked;
    // Started last, because run uses the connection, the window, the atoms and wakeFd_ without a
    // lock; they must all be set by now and do not change while it runs. A thread inherits its
    // creator's signal mask, so the guard has to stand before this line.
    thread_ = std::thread([this] { run(); });
    return true;
}

// A second call, such as the destructor's, finds the thread already joined and does nothing.
void X11Clipboard::Worker::finish() {
    if (!thread_.joinable()) return;
    {
        // The save job and the stop flag go in under one lock. As run also takes the jobs and
        // reads the flag under one lock, it cannot see the stop without having the save job to run
        // first.
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back([this] { startSave(); });
        stop_ = true;
    }
    wake();
    thread_.join();
}

// Reads the worker's own fields without a lock, which is allowed only once the thread has been
// joined; before that it answers nothing.
std::optional<std::string> X11Clipboard::Worker::stillOwned() const {
    if (thread_.joinable() || ownership_ != Ownership::kText || savedByManager_) {
        return std::nullopt;
    }
    return owned_;
}

void X11Clipboard::Worker::waitUntilTaken() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so a loss of the clipboard that came before this
    // call is not missed.
    takenCv_.wait(lock, [&] { return taken_ || broken_; });
}

X11Clipboard::Worker::~Worker() {
    finish();
    if (wakeFd_ >= 0) close(wakeFd_);
    if (conn_ != nullptr) xcb_disconnect(conn_);
}

void X11Clipboard::Worker::wake() {
    const std::uint64_t one = 1;
    // Adds to the eventfd's counter, which stays readable until run reads it. A wake that comes
    // before run reaches its poll therefore still makes that poll return at once.
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

// The job gets a reply function that it may call at once or keep for later, as a read does. After
// 1 + 3 = 4 seconds without an answer the caller gets false, yet the job is not withdrawn: a
// setText that timed out can still take effect.
bool X11Clipboard::Worker::call(std::function<void(std::function<void(bool, std::string)>)> job,
                                std::string* out) {
    struct Answer {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        bool ok = false;
        std::string text;
    };
    // Shared by caller and job, because the job may answer after the caller has given up and its
    // stack frame is gone.
    auto answer = std::make_shared<Answer>();
    auto reply = [answer](bool ok, std::string text) {
        std::lock_guard<std::mutex> lock(answer->m);
        answer->done = true;
        answer->ok = ok;
        answer->text = std::move(text);
        answer->cv.notify_all();
    };
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (broken_ || stop_) return false;
        jobs_.push_back([job = std::move(job), reply] { job(reply); });
    }
    wake();
    std::unique_lock<std::mutex> lock(answer->m);
    if (!answer->cv.wait_for(lock, kReadTimeout + kRequestTimeout, [&] { return answer->done; })) {
        return false;
    }
    if (out != nullptr) *out = std::move(answer->text);
    return answer->ok;
}

bool X11Clipboard::Worker::readText(std::string& text) {
    return call([this](auto done) { startRead(std::move(done)); }, &text);
}

bool X11Clipboard::Worker::setText(std::string_view utf8) {
    // The text is copied into the job, since the job can outlive this call and the caller's bytes.
    return call([this, t = std::string(utf8)](auto done) { done(own(Ownership::kText, t), {}); },
                nullptr);
}

bool X11Clipboard::Worker::clear() {
    // Claims the selection with no text instead of giving it up, so whatever another program had
    // put there is no longer offered.
    return call([this](auto done) { done(own(Ownership::kEmpty, {}), {}); }, nullptr);
}

// The worker thread's loop: events, then jobs, then deadlines, then a flush and a sleep. Replies
// to callers, ownership and the read's progress are all handled here, so those fields need no
// lock.
void X11Clipboard::Worker::run() {
    const int fd = xcb_get_file_descriptor(conn_);
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
            handle(event);
            std::free(event);
        }
        std::deque<std::function<void()>> jobs;
        bool stopping = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Taken out under the lock but run outside it, so that callers can queue more while a
            // job waits for the server.
            jobs.swap(jobs_);
            stopping = stop_;
        }
        for (auto& job : jobs)
            job();

        const Clock::time_point now = Clock::now();
        if (read_ && now >= read_->deadline) finishRead(false, {});
        if (saving_ && now >= saveDeadline_) saving_ = false;
        // Tested after the jobs, so the save queued by finish has had its chance to set saving_.
        // Without a manager the loop ends here in the same round.
        if (stopping && !saving_) break;
        if (xcb_connection_has_error(conn_) != 0) {
            if (read_) finishRead(false, {});
            std::lock_guard<std::mutex> lock(mutex_);
            broken_ = true;
            for (auto& job : jobs_)
                job();  // each answers false: nothing can reach the display
            jobs_.clear();
            takenCv_.notify_all();
            break;
        }
        // Requests made by events and jobs lie in xcb's buffer until now; sleeping without this
        // flush would mean waiting for answers to questions never sent.
        xcb_flush(conn_);
        // Replies read meanwhile may have brought events along.
        if (xcb_generic_event_t* event = xcb_poll_for_queued_event(conn_)) {
            handle(event);
            std::free(event);
            continue;
        }

        // Minus one sleeps without limit, which is right when neither a read nor a save has a
        // deadline.
        int timeoutMs = -1;
        const auto until = [&](Clock::time_point t) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - now).count();
            // The cast rounds down, so one millisecond is added: with 0.4 ms left the count is 0
            // and the poll waits 1 ms, instead of returning early again and again until the
            // deadline.
            const int left = static_cast<int>(std::max<long long>(ms, 0) + 1);
            timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
        };
        if (read_) until(read_->deadline);
        if (saving_) until(saveDeadline_);
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        poll(fds, 2, timeoutMs);
        if ((fds[1].revents & POLLIN) != 0) {
            // One read sets the counter back to zero however many wakes it holds; that loses
            // nothing, because the next round takes all queued jobs together.
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
    }
}

void X11Clipboard::Worker::handle(xcb_generic_event_t* event) {
    // The top bit marks events sent by another client with SendEvent. Selection owners send
    // SelectionNotify that way, so without the mask no read would be recognised.
    switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            answerRequest(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            break;
        case XCB_SELECTION_CLEAR: {
            const auto& clear = *reinterpret_cast<xcb_selection_clear_event_t*>(event);
            // The lock covers only taken_, which waitUntilTaken reads from another thread.
            if (clear.selection == clipboard_) {
                ownership_ = Ownership::kNone;
                owned_.clear();
                std::lock_guard<std::mutex> lock(mutex_);
                taken_ = true;
                takenCv_.notify_all();
            }
            break;
        }
        case XCB_SELECTION_NOTIFY:
            onSelectionNotify(*reinterpret_cast<xcb_selection_notify_event_t*>(event));
            break;
        case XCB_PROPERTY_NOTIFY:
            onPropertyNotify(*reinterpret_cast<xcb_property_notify_event_t*>(event));
            break;
        default:
            break;  // errors of requests to windows that have gone, among others
    }
}

void X11Clipboard::Worker::answerRequest(const xcb_selection_request_event_t& request) {
    // Old requestors may name no property; by convention the target's atom then serves as the
    // property's name.
    const xcb_atom_t property =
        request.property != XCB_ATOM_NONE ? request.property : request.target;
    bool answered = false;
    if (request.selection == clipboard_ && ownership_ != Ownership::kNone) {
        const xcb_atom_t t = request.target;
        if (t == targets_) {
            std::vector<xcb_atom_t> list{targets_, timestamp_};
            if (ownership_ == Ownership::kText) {
                // An owner without text lists only TARGETS and TIMESTAMP, so a program asking sees
                // that there is nothing to paste.
                list.insert(list.end(), {utf8_, plainUtf8_, text_, XCB_ATOM_STRING, plain_});
            }
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(list.size()),
                                list.data());
            answered = true;
        } else if (t == timestamp_) {
            const std::uint32_t time = XCB_CURRENT_TIME;
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_INTEGER, 32, 1, &time);
            answered = true;
        } else if (ownership_ == Ownership::kText &&
                   (t == utf8_ || t == plainUtf8_ || t == text_)) {
            // A request for TEXT leaves the choice of encoding to the owner, so it is answered
            // with UTF8_STRING as the property's type.
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                t == plainUtf8_ ? plainUtf8_ : utf8_, 8,
                                static_cast<std::uint32_t>(owned_.size()), owned_.data());
            answered = true;
        } else if (ownership_ == Ownership::kText && (t == XCB_ATOM_STRING || t == plain_)) {
            // These two targets get Latin-1: "é€", the bytes C3 A9 E2 82 AC, goes out as E9 3F,
            // the euro sign having become "?".
            const std::string latin1 = utf8::ToLatin1(owned_);
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                t == plain_ ? plain_ : xcb_atom_t{XCB_ATOM_STRING}, 8,
                                static_cast<std::uint32_t>(latin1.size()), latin1.data());
            answered = true;
        }
    }
    // Sent for refusals too, with no property named, since the requestor would otherwise wait for
    // nothing. It follows the property change on the same connection, so the data is in place when
    // the notice arrives.
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = answered ? property : xcb_atom_t{XCB_ATOM_NONE};
    xcb_send_event(conn_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
}

// Setting the owner brings no reply, so the server is asked who owns the selection now. The fields
// change only once that is confirmed. Claiming it again from the same window causes no
// SelectionClear, so new text simply replaces the old.
bool X11Clipboard::Worker::own(Ownership ownership, std::string text) {
    xcb_set_selection_owner(conn_, window_, clipboard_, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, clipboard_), nullptr);
    const bool owner = reply != nullptr && reply->owner == window_;
    std::free(reply);
    if (!owner) return false;
    ownership_ = ownership;
    owned_ = std::move(text);
    return true;
}

void X11Clipboard::Worker::startRead(std::function<void(bool, std::string)> done) {
    if (read_) {
        done(false, {});  // one read at a time; callers are serialised, so this does not happen
        return;
    }
    // Text set by this program is answered from memory, without a transfer through the server.
    if (ownership_ == Ownership::kText) {
        done(true, owned_);
        return;
    }
    if (ownership_ == Ownership::kEmpty) {
        done(false, {});
        return;
    }
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, clipboard_), nullptr);
    const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    if (!owned) {
        done(false, {});
        return;
    }
    // From here the answer comes from finishRead: on a SelectionNotify, on the last piece of an
    // incremental transfer, or when run finds the deadline passed.
    read_.emplace();
    read_->done = std::move(done);
    read_->deadline = Clock::now() + kReadTimeout;
    convert(textTargets()[0]);
}

// Goes from UTF8_STRING (0) to STRING (1) to TEXT (2); at 3 the list is used up and the read
// fails. The deadline is not renewed here, so targets refused in turn share the one second given
// by startRead.
void X11Clipboard::Worker::convertNext() {
    if (++read_->target < textTargets().size()) {
        read_->incremental = false;
        read_->type = XCB_ATOM_NONE;
        read_->data.clear();
        convert(textTargets()[read_->target]);
    } else {
        finishRead(false, {});
    }
}

bool X11Clipboard::Worker::isText(xcb_atom_t type, std::string_view bytes) const {
    if (type == utf8_ || type == plainUtf8_ || type == XCB_ATOM_STRING) return true;
    // Compound text in ASCII alone is the same bytes; anything else in it is not read.
    if (type == compound_ || type == text_) {
        for (const char c : bytes) {
            // A byte from 0x80 up belongs to some other encoding, and 0x1B is the escape that
            // switches character sets in compound text. "abc" passes, while a single E9 byte sends
            // the read on to the next target.
            if (static_cast<unsigned char>(c) >= 0x80 || c == 0x1B) return false;
        }
        return true;
    }
    return false;  // an image, say, offered under a text target's name
}

void X11Clipboard::Worker::convert(xcb_atom_t target) {
    // Removes what an earlier attempt may have left, so that old data is not taken for the answer
    // to this request.
    xcb_delete_property(conn_, window_, property_);
    xcb_convert_selection(conn_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
}

// Ends the read exactly once: read_ is emptied before the answer goes out, and later calls or late
// events find no read and do nothing. Text of type STRING is converted, so a byte E9 reaches the
// caller as C3 A9.
void X11Clipboard::Worker::finishRead(bool ok, std::string text) {
    if (!read_) return;
    auto done = std::move(read_->done);
    const bool latin1 = read_->type == XCB_ATOM_STRING;
    read_.reset();
    xcb_delete_property(conn_, window_, property_);
    done(ok, latin1 ? utf8::FromLatin1(text) : std::move(text));
}

void X11Clipboard::Worker::onSelectionNotify(const xcb_selection_notify_event_t& notify) {
    // The manager's answer to SAVE_TARGETS arrives as the same kind of event as the data of a
    // read; the selection's name tells them apart.
    if (notify.selection == manager_ && notify.requestor == window_) {
        saving_ = false;  // the manager has the text (or refused it): nothing more to wait for
        savedByManager_ = notify.property != XCB_ATOM_NONE;
        return;
    }
    // Drops an answer that comes after its read has timed out.
    if (!read_ || notify.selection != clipboard_ || notify.requestor != window_) return;
    if (notify.property == XCB_ATOM_NONE) {
        convertNext();
        return;
    }
    xcb_get_property_reply_t* reply = takeProperty();
    if (reply == nullptr) {
        finishRead(false, {});
        return;
    }
    if (reply->type == incr_) {
        // The owner sends the text in pieces, each announced by a new value of the property
        // (the deletion just made asks for the first).
        read_->incremental = true;
        read_->type = XCB_ATOM_NONE;
        // The announcement carries no text, so the owner gets a fresh second to deliver the first
        // piece.
        read_->deadline = Clock::now() + kReadTimeout;
    } else {
        read_->type = reply->type;
        std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        // Text must come in 8-bit units; with another format, or a type that is not text, the next
        // target is tried.
        if (reply->format == 8 && isText(reply->type, text)) {
            finishRead(true, std::move(text));
        } else {
            convertNext();
        }
    }
    std::free(reply);
}

xcb_get_property_reply_t* X11Clipboard::Worker::takeProperty() {
    // The length is counted in units of four bytes: 1048576 / 4 = 262144. The 1 asks for deletion
    // after reading, which is also the signal for an incremental owner to write its next piece.
    return xcb_get_property_reply(
        conn_,
        xcb_get_property(conn_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxRead / 4),
        nullptr);
}

void X11Clipboard::Worker::onPropertyNotify(const xcb_property_notify_event_t& notify) {
    // Deleting the property raises this event as well, hence the test for a new value. In an
    // ordinary read the data is announced by SelectionNotify, so the change is ignored here.
    if (!read_ || !read_->incremental || notify.window != window_ || notify.atom != property_ ||
        notify.state != XCB_PROPERTY_NEW_VALUE) {
        return;
    }
    xcb_get_property_reply_t* reply = takeProperty();
    if (reply == nullptr) {
        finishRead(false, {});
        return;
    }
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
    read_->type = reply->type;
    // An empty piece marks the end of the transfer; only now can the gathered bytes be judged as a
    // whole.
    if (length == 0) {
        std::string data = std::move(read_->data);
        if (isText(read_->type, data)) {
            finishRead(true, std::move(data));
        } else {
            convertNext();
        }
    } else {
        // Once the limit is reached, further pieces are still fetched, as each deletion lets the
        // owner go on to its end, but their bytes are dropped.
        if (read_->data.size() < kMaxRead) {
            read_->data.append(static_cast<const char*>(xcb_get_property_value(reply)), length);
        }
        // Renewed with each piece, so the timeout limits the silence between pieces and not the
        // length of the whole transfer.
        read_->deadline = Clock::now() + kReadTimeout;
    }
    std::free(reply);
}

// Returns with saving_ still false when there is no text or no manager, and run then ends without
// waiting.
void X11Clipboard::Worker::startSave() {
    if (ownership_ != Ownership::kText) return;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, manager_), nullptr);
    const bool manager = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    if (!manager) return;
    // The targets the manager is to take; it asks for each while this program still answers.
    const xcb_atom_t save[] = {utf8_, XCB_ATOM_STRING};
    // The list must be in the property before the conversion is requested, because the manager
    // reads it from there to learn which targets to fetch.
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, saveProperty_, XCB_ATOM_ATOM, 32, 2,
                        save);
    xcb_convert_selection(conn_, window_, manager_, saveTargets_, saveProperty_, XCB_CURRENT_TIME);
    saving_ = true;
    saveDeadline_ = Clock::now() + kSaveTimeout;
}

X11Clipboard::X11Clipboard(Keeper keeper) : keeper_(std::move(keeper)) {}

// worker_ is null when the clipboard was never used or there is no display. The order matters:
// finish joins the thread, and only then may stillOwned look at the text. The keeper is called
// before the connection closes, so the text stays claimed until then.
X11Clipboard::~X11Clipboard() {
    if (worker_ == nullptr) return;
    worker_->finish();
    // No clipboard manager took the text: a process of its own goes on serving it.
    if (const std::optional<std::string> text = worker_->stillOwned(); text && keeper_) {
        keeper_(*text);
    }
}

// Returns 0 once another program takes the clipboard or the display goes. The byte on readyFd is
// written only after the text is owned, so whoever reads it knows the handover is done; on failure
// nothing is written and readyFd is left open.
int X11Clipboard::Serve(const std::string& text, int readyFd) {
    Worker w;
    if (!w.connect()) return 69;  // EX_UNAVAILABLE
    if (!w.setText(text)) return 1;
    const char ready = '1';
    [[maybe_unused]] const ssize_t n = write(readyFd, &ready, 1);
    close(readyFd);
    w.waitUntilTaken();
    return 0;
}

// Connects at the first use, so a program that never touches the clipboard starts no thread. A
// failure is remembered and not tried again.
X11Clipboard::Worker* X11Clipboard::worker() {
    if (worker_ == nullptr && !unavailable_) {
        auto w = std::make_unique<Worker>();
        if (w->connect()) {
            worker_ = std::move(w);
        } else {
            unavailable_ = true;
        }
    }
    return worker_.get();
}

// Leaves text empty whenever it returns false, whether there is no display, no text or no answer
// in time.
bool X11Clipboard::readText(std::string& text) {
    text.clear();
    Worker* w = worker();
    if (w == nullptr || !w->readText(text)) {
        text.clear();
        return false;
    }
    return true;
}

bool X11Clipboard::setText(std::string_view utf8) {
    Worker* w = worker();
    return w != nullptr && w->setText(utf8);
}

bool X11Clipboard::clear() {
    Worker* w = worker();
    return w != nullptr && w->clear();
}

}  // namespace brenvik::platform
