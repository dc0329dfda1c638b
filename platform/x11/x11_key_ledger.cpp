#include "platform/x11/x11_key_ledger.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/emergency_exit.h"
#include "platform/linux/signals_blocked.h"
#include "platform/x11/x11_display_loss.h"
#include "platform/x11/x11_keysyms.h"

namespace brenvik::platform::x11 {
namespace {

// The emergency connection and what the hook gives back over it. The hook reads these only.
std::atomic<int> g_emergencyFd{-1};
std::atomic<int> g_xtestOpcode{0};
std::atomic<bool> g_down[256];
std::atomic<bool> g_lent[256];
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
xcb_connection_t* g_emergencyConnection = nullptr;  // owned by the ledger that opened it

// The request codes the hook writes.
constexpr std::uint8_t kXTestFakeInput = 2;
constexpr std::uint8_t kChangeKeyboardMapping = 100;
constexpr std::uint8_t kGetInputFocus = 43;
// How long the hook waits for the server to carry out what it wrote.
constexpr int kHandlerWaitMs = 500;

// Writes the requests that release the keys pressed and empty the keycodes lent, straight to the
// emergency connection's socket: its requests are complete and answered, so the server reads
// these as the next ones. Runs inside a signal handler.
void GiveBackInHandler() {
    const int fd = g_emergencyFd.load();
    const int opcode = g_xtestOpcode.load();
    if (fd < 0) return;
    for (int code = 8; code < 256; ++code) {
        if (opcode != 0 && g_down[code].load()) {
            // FakeInput: type KeyRelease (3), detail the keycode, time 0 (at once), root None.
            std::uint8_t req[36] = {};
            req[0] = static_cast<std::uint8_t>(opcode);
            req[1] = kXTestFakeInput;
            const std::uint16_t length = 9;
            std::memcpy(req + 2, &length, 2);
            req[4] = KeyRelease;
            req[5] = static_cast<std::uint8_t>(code);
            [[maybe_unused]] const ssize_t n = send(fd, req, sizeof req, MSG_NOSIGNAL);
        }
        if (g_lent[code].load()) {
            // ChangeKeyboardMapping of one keycode to two NoSymbol.
            std::uint8_t req[16] = {};
            req[0] = kChangeKeyboardMapping;
            req[1] = 1;
            const std::uint16_t length = 4;
            std::memcpy(req + 2, &length, 2);
            req[4] = static_cast<std::uint8_t>(code);
            req[5] = 2;
            [[maybe_unused]] const ssize_t n = send(fd, req, sizeof req, MSG_NOSIGNAL);
        }
    }
    // A request with a reply (GetInputFocus), and its reply awaited: the server answers only
    // after it has carried out the requests before it, which it might not read at all once the
    // program has ended.
    std::uint8_t focus[4] = {kGetInputFocus, 0, 0, 0};
    const std::uint16_t focusLength = 1;
    std::memcpy(focus + 2, &focusLength, 2);  // in the connection's byte order, this machine's
    if (send(fd, focus, sizeof focus, MSG_NOSIGNAL) != sizeof focus) return;
    for (int waited = 0; waited < kHandlerWaitMs;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) {
            waited += 10;
            continue;
        }
        // Events, errors and replies all begin with 32 bytes; the first byte of a reply is 1,
        // and this is the only request with a reply the connection has left unanswered.
        std::uint8_t unit[32];
        std::size_t got = 0;
        while (got < sizeof unit) {
            const ssize_t n = read(fd, unit + got, sizeof unit - got);
            if (n <= 0) return;
            got += static_cast<std::size_t>(n);
        }
        if (unit[0] == 1) return;
    }
}

// A number for this machine, so that records of another host's processes are left alone.
std::uint32_t HostId() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char* p = name; *p != '\0'; ++p) {
        h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    }
    return h;
}

bool Alive(std::uint32_t pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Opens the emergency connection on the display dpy is connected to, and learns XTest's code.
void OpenEmergencyConnection(Display* dpy) {
    if (g_emergencyConnection != nullptr) return;
    xcb_connection_t* c = xcb_connect(DisplayString(dpy), nullptr);
    if (c == nullptr || xcb_connection_has_error(c) != 0) {
        if (c != nullptr) xcb_disconnect(c);
        return;
    }
    constexpr char kName[] = "XTEST";
    xcb_query_extension_reply_t* ext =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr);
    const int opcode = ext != nullptr && ext->present != 0 ? ext->major_opcode : 0;
    std::free(ext);
    xcb_flush(c);
    g_emergencyConnection = c;
    g_xtestOpcode.store(opcode);
    g_emergencyFd.store(xcb_get_file_descriptor(c));
    AddEmergencyHook(GiveBackInHandler);
}

}  // namespace

KeyLedger::KeyLedger(Display* dpy)
    : dpy_(dpy),
      property_(XInternAtom(dpy, "_BRENVIK_KEYBOARD", False)),
      pid_(static_cast<std::uint32_t>(getpid())),
      host_(HostId()) {
    lent_.fill(NoSymbol);
    recordedLent_.fill(NoSymbol);
    OpenEmergencyConnection(dpy);
}

KeyLedger::~KeyLedger() {
    for (auto& d : g_down)
        d.store(false);
    for (auto& l : g_lent)
        l.store(false);
    {
        std::lock_guard lock(mutex_);
        down_.fill(false);
        lent_.fill(NoSymbol);
    }
    record();
}

void KeyLedger::pressed(KeyCode code, bool down) {
    std::lock_guard lock(mutex_);
    down_[code] = down;
    // A release still in this program's output buffer would be lost to an end at once: the
    // hook releases the key until the server has it.
    if (down) g_down[code].store(true);
}

void KeyLedger::synced() {
    std::lock_guard lock(mutex_);
    for (int code = 0; code < 256; ++code)
        g_down[code].store(down_[code]);
}

void KeyLedger::lent(KeyCode code, KeySym sym) {
    std::lock_guard lock(mutex_);
    lent_[code] = sym;
    g_lent[code].store(true);
}

void KeyLedger::returned(KeyCode code) {
    std::lock_guard lock(mutex_);
    lent_[code] = NoSymbol;
    g_lent[code].store(false);
}

std::vector<KeyCode> KeyLedger::down() const {
    std::lock_guard lock(mutex_);
    std::vector<KeyCode> out;
    for (int code = 0; code < 256; ++code) {
        if (down_[code]) out.push_back(static_cast<KeyCode>(code));
    }
    return out;
}

std::vector<KeyLedger::Record> KeyLedger::read() {
    std::vector<Record> out;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), property_, 0, 1 << 16, False, XA_CARDINAL,
                           &actual, &format, &count, &after, &data) != Success) {
        return out;
    }
    if (actual == XA_CARDINAL && format == 32) {
        // Each record: pid, host, number lent, number down, (keycode, keysym) lent, keycodes down.
        const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
        unsigned long i = 0;
        while (i + 4 <= count) {
            Record r;
            r.pid = static_cast<std::uint32_t>(v[i]);
            r.host = static_cast<std::uint32_t>(v[i + 1]);
            const unsigned long lent = v[i + 2];
            const unsigned long down = v[i + 3];
            i += 4;
            if (lent > 256 || down > 256 || i + 2 * lent + down > count) break;  // damaged
            for (unsigned long k = 0; k < lent; ++k, i += 2) {
                r.lent.emplace_back(static_cast<KeyCode>(v[i]), static_cast<KeySym>(v[i + 1]));
            }
            for (unsigned long k = 0; k < down; ++k, ++i)
                r.down.push_back(static_cast<KeyCode>(v[i]));
            out.push_back(std::move(r));
        }
    }
    if (data != nullptr) XFree(data);
    return out;
}

void KeyLedger::write(const std::vector<Record>& records) {
    std::vector<unsigned long> v;
    for (const Record& r : records) {
        v.insert(v.end(), {r.pid, r.host, r.lent.size(), r.down.size()});
        for (const auto& [code, sym] : r.lent)
            v.insert(v.end(), {code, sym});
        for (KeyCode code : r.down)
            v.push_back(code);
    }
    const Window root = DefaultRootWindow(dpy_);
    if (v.empty()) {
        XDeleteProperty(dpy_, root, property_);
    } else {
        XChangeProperty(dpy_, root, property_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(v.data()),
                        static_cast<int>(v.size()));
    }
}

void KeyLedger::record() {
    std::lock_guard serverLock(serverMutex_);
    Record mine;
    {
        std::lock_guard lock(mutex_);
        if (down_ == recordedDown_ && lent_ == recordedLent_) return;
        recordedDown_ = down_;
        recordedLent_ = lent_;
        mine.pid = pid_;
        mine.host = host_;
        for (int code = 0; code < 256; ++code) {
            if (lent_[code] != NoSymbol) {
                mine.lent.emplace_back(static_cast<KeyCode>(code), lent_[code]);
            }
            if (down_[code]) mine.down.push_back(static_cast<KeyCode>(code));
        }
    }
    if (DisplayLost(dpy_)) return;
    // Read, change and write back with no other client in between. A signal that ends the
    // program waits until the grab is over: its hook needs the server to serve another
    // connection.
    const SignalsBlocked blocked;
    XGrabServer(dpy_);
    std::vector<Record> records = read();
    std::erase_if(records, [&](const Record& r) { return r.pid == pid_ && r.host == host_; });
    if (!mine.lent.empty() || !mine.down.empty()) records.push_back(std::move(mine));
    write(records);
    XUngrabServer(dpy_);
    XFlush(dpy_);
}

bool KeyLedger::trustworthy(const Record& r) {
    int minCode = 8, maxCode = 255;
    XDisplayKeycodes(dpy_, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map =
        XGetKeyboardMapping(dpy_, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    XModifierKeymap* modmap = XGetModifierMapping(dpy_);
    const auto isModifier = [&](KeyCode code) {
        if (modmap == nullptr) return false;
        for (int i = 0; i < 8 * modmap->max_keypermod; ++i) {
            if (modmap->modifiermap[i] == code) return true;
        }
        return false;
    };
    const auto symsOf = [&](int code) { return map + (code - minCode) * perCode; };
    bool ok = map != nullptr && perCode >= 2;
    for (KeyCode code : r.down)
        ok = ok && code >= minCode && code <= maxCode;
    for (const auto& [code, sym] : r.lent) {
        if (!ok) break;
        // Only a keysym this program lends: one that types a character, written the way
        // CharKeysym writes it.
        const char32_t c = KeysymChar(sym);
        ok = code >= minCode && code <= maxCode && c != 0 && CharKeysym(c) == sym &&
             !isModifier(code);
        if (!ok) break;
        // A spare keycode as it was lent: the keysym on both levels of the first group and
        // nothing else. A key of the layout has other keysyms (a and A) or none on its second
        // level (space, Return); a keycode mapped anew since is someone else's now.
        const KeySym* now = symsOf(code);
        ok = now[0] == sym && now[1] == sym;
        for (int i = 2; ok && i < perCode; ++i)
            ok = now[i] == sym || now[i] == NoSymbol;
        // And no other keycode types it: nothing is lent to a character the layout has.
        for (int other = minCode; ok && other <= maxCode; ++other) {
            for (int i = 0; other != code && i < perCode; ++i)
                ok = ok && symsOf(other)[i] != sym;
        }
    }
    if (modmap != nullptr) XFreeModifiermap(modmap);
    if (map != nullptr) XFree(map);
    return ok;
}

void KeyLedger::giveBackLeftovers() {
    std::lock_guard serverLock(serverMutex_);
    if (DisplayLost(dpy_)) return;
    const SignalsBlocked blocked;  // as in record()
    XGrabServer(dpy_);
    std::vector<Record> records = read();
    const std::size_t before = records.size();
    std::erase_if(records, [&](const Record& r) {
        if (r.host != host_ || r.pid == pid_ || Alive(r.pid)) return false;
        // Any client may write the property: a record that does not look like one of ours is
        // dropped without acting on it, so that it cannot blank a key of the layout.
        if (!trustworthy(r)) return true;
        for (KeyCode code : r.down)
            XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
        for (const auto& entry : r.lent) {
            KeySym empty[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(dpy_, entry.first, 2, empty, 1);
        }
        return true;
    });
    if (records.size() != before) write(records);
    XUngrabServer(dpy_);
    XSync(dpy_, False);
}

}  // namespace brenvik::platform::x11
