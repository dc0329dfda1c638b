#include "platform/x11/x11_key_recorder.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <vector>

#include "platform/x11/x11_display_loss.h"
#include "platform/x11/x11_event_source.h"
#include "platform/x11/x11_keysyms.h"
#include "platform/x11/x11_property_longs.h"

namespace brenvik::platform::x11 {
namespace {

// The key of the language a keysym names, if any.
bool NamedKey(KeySym sym, Key& k) {
    if (sym >= XK_F1 && sym <= XK_F12) {
        k = static_cast<Key>(static_cast<int>(Key::kF1) + static_cast<int>(sym - XK_F1));
        return true;
    }
    switch (sym) {
        case XK_Home:
        case XK_KP_Home:
            k = Key::kHome;
            return true;
        case XK_End:
        case XK_KP_End:
            k = Key::kEnd;
            return true;
        case XK_Up:
        case XK_KP_Up:
            k = Key::kUp;
            return true;
        case XK_Down:
        case XK_KP_Down:
            k = Key::kDown;
            return true;
        case XK_Left:
        case XK_KP_Left:
            k = Key::kLeft;
            return true;
        case XK_Right:
        case XK_KP_Right:
            k = Key::kRight;
            return true;
        case XK_Prior:
        case XK_KP_Prior:
            k = Key::kPageUp;
            return true;
        case XK_Next:
        case XK_KP_Next:
            k = Key::kPageDown;
            return true;
        case XK_Insert:
        case XK_KP_Insert:
            k = Key::kInsert;
            return true;
        case XK_Delete:
        case XK_KP_Delete:
            k = Key::kDelete;
            return true;
        default:
            return false;
    }
}

}  // namespace

X11KeyRecorder::X11KeyRecorder(ReadableWatch& loop) : loop_(loop) {}

X11KeyRecorder::~X11KeyRecorder() {
    stop();
    if (data_ != nullptr) CloseDisplay(data_);
    if (control_ != nullptr) CloseDisplay(control_);
}

bool X11KeyRecorder::start(std::function<void(const RecordedKey&)> key, std::string& why) {
    stop();
    IgnoreXErrors();
    if (control_ == nullptr) control_ = OpenDisplay();
    if (data_ == nullptr) data_ = OpenDisplay();
    if (control_ == nullptr || data_ == nullptr || DisplayLost(control_) || DisplayLost(data_)) {
        why = "there is no X display";
        return false;
    }
    int major = 0, minor = 0;
    if (XRecordQueryVersion(control_, &major, &minor) == 0) {
        why = "the X server has no RECORD extension";
        return false;
    }
    activeWindow_ = XInternAtom(control_, "_NET_ACTIVE_WINDOW", False);
    netWmName_ = XInternAtom(control_, "_NET_WM_NAME", False);
    utf8_ = XInternAtom(control_, "UTF8_STRING", False);
    pid_ = XInternAtom(control_, "_NET_WM_PID", False);
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) {
        why = "out of memory";
        return false;
    }
    range->device_events.first = KeyPress;
    range->device_events.last = KeyRelease;
    range->core_requests.first = X_ChangeKeyboardMapping;
    range->core_requests.last = X_ChangeKeyboardMapping;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
    XFree(range);
    if (context_ == 0) {
        why = "the X server refused to record";
        return false;
    }
    // The mapping as it stands now; the recorded requests keep it so.
    int maxCode = 0;
    XDisplayKeycodes(control_, &minCode_, &maxCode);
    KeySym* syms = XGetKeyboardMapping(control_, static_cast<KeyCode>(minCode_),
                                       maxCode - minCode_ + 1, &perCode_);
    map_.assign(syms, syms + static_cast<std::size_t>((maxCode - minCode_ + 1) * perCode_));
    if (syms != nullptr) XFree(syms);
    XSync(control_, False);
    if (XRecordEnableContextAsync(data_, context_, Intercept, reinterpret_cast<XPointer>(this)) ==
        0) {
        XRecordFreeContext(control_, context_);
        context_ = 0;
        why = "the X server refused to record";
        return false;
    }
    key_ = std::move(key);
    shift_ = ctrl_ = alt_ = altGr_ = false;
    {
        Window root = None, child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XQueryPointer(control_, DefaultRootWindow(control_), &root, &child, &rootX, &rootY, &x, &y,
                      &mask);
        capsLock_ = (mask & LockMask) != 0;
    }
    loop_.watch(ConnectionNumber(data_), [this] { ready(); });
    return true;
}

void X11KeyRecorder::stop() {
    if (context_ == 0) return;
    key_ = nullptr;
    loop_.unwatch(ConnectionNumber(data_));
    XRecordDisableContext(control_, context_);
    XRecordFreeContext(control_, context_);
    XSync(control_, False);
    // What the data connection still holds of the context ends with it.
    XRecordProcessReplies(data_);
    context_ = 0;
}

void X11KeyRecorder::ready() {
    if (data_ == nullptr || DisplayLost(data_)) return;
    XRecordProcessReplies(data_);
}

void X11KeyRecorder::Intercept(XPointer self, XRecordInterceptData* data) {
    auto* recorder = reinterpret_cast<X11KeyRecorder*>(self);
    if (data->category == XRecordFromClient && data->data != nullptr && data->data_len > 0) {
        recorder->remapped(data->data, static_cast<std::size_t>(data->data_len) * 4);
    }
    if (data->category == XRecordFromServer && data->data != nullptr && recorder->key_) {
        const auto* ev = reinterpret_cast<const xEvent*>(data->data);
        const int type = ev->u.u.type & 0x7F;
        if (type == KeyPress || type == KeyRelease) {
            recorder->pressed(ev->u.u.detail, type == KeyPress);
        }
    }
    XRecordFreeData(data);
}

KeySym X11KeyRecorder::keysym(KeyCode code, int index) const {
    const int i = static_cast<int>(code) - minCode_;
    if (i < 0 || index >= perCode_) return NoSymbol;
    const std::size_t at = static_cast<std::size_t>(i * perCode_ + index);
    return at < map_.size() ? map_[at] : NoSymbol;
}

void X11KeyRecorder::remapped(const unsigned char* request, std::size_t length) {
    if (length < sz_xChangeKeyboardMappingReq || request[0] != X_ChangeKeyboardMapping) return;
    xChangeKeyboardMappingReq head;
    std::memcpy(&head, request, sz_xChangeKeyboardMappingReq);
    const int count = head.keyCodes;
    const int per = head.keySymsPerKeyCode;
    if (length < sz_xChangeKeyboardMappingReq + static_cast<std::size_t>(count * per) * 4) return;
    // A mapping with more keysyms a key than ours widens every key.
    if (per > perCode_) {
        std::vector<KeySym> wider;
        const std::size_t keys =
            perCode_ > 0 ? map_.size() / static_cast<std::size_t>(perCode_) : 0;
        wider.assign(keys * static_cast<std::size_t>(per), NoSymbol);
        for (std::size_t k = 0; k < keys; ++k) {
            for (int j = 0; j < perCode_; ++j)
                wider[k * per + j] = map_[k * perCode_ + j];
        }
        map_ = std::move(wider);
        perCode_ = per;
    }
    const unsigned char* syms = request + sz_xChangeKeyboardMappingReq;
    for (int k = 0; k < count; ++k) {
        const int i = head.firstKeyCode + k - minCode_;
        if (i < 0) continue;
        const std::size_t base = static_cast<std::size_t>(i * perCode_);
        if (base + static_cast<std::size_t>(perCode_) > map_.size()) continue;
        for (int j = 0; j < perCode_; ++j) {
            CARD32 sym = NoSymbol;
            if (j < per) std::memcpy(&sym, syms + (k * per + j) * 4, 4);
            map_[base + j] = sym;
        }
    }
}

void X11KeyRecorder::pressed(KeyCode code, bool down) {
    const KeySym base = keysym(code, 0);
    switch (base) {
        case XK_Shift_L:
        case XK_Shift_R:
            shift_ = down;
            return;
        case XK_Control_L:
        case XK_Control_R:
            ctrl_ = down;
            return;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
            alt_ = down;
            return;
        case XK_ISO_Level3_Shift:
        case XK_Mode_switch:
            altGr_ = down;
            return;
        case XK_Caps_Lock:
            if (down) capsLock_ = !capsLock_;
            return;
        default:
            break;
    }
    if (!down) return;
    // The core mapping's places: the first group's two levels, then the second group's, then
    // the third and fourth levels (AltGr) of the first.
    const int first = altGr_ ? 4 : 0;
    // Caps Lock turns the case of a letter, and Shift turns it back (as XKB's alphabetic keys
    // do); the other keys it leaves alone.
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym(code, first), &lower, &upper);
    const bool letter = lower != upper;
    const bool upperLevel = shift_ != (capsLock_ && letter);
    KeySym sym = keysym(code, first + (upperLevel ? 1 : 0));
    if (keysym(code, first + 1) == NoSymbol) {
        // A key with one keysym: by X's rule it types its lower case, and with Shift its upper.
        sym = upperLevel ? upper : lower;
    }
    if (sym == NoSymbol) sym = keysym(code, 0);
    RecordedKey k;
    Key named = Key::kF1;
    if (NamedKey(sym, named)) {
        k.named = true;
        k.key = named;
        k.shift = shift_;
    } else {
        k.character = KeysymChar(sym);
        if (k.character == 0) return;
        // With Ctrl or Alt the key, not what Shift or Caps Lock makes of it, is what is
        // recorded, and Shift with it.
        if (ctrl_ || alt_) {
            const char32_t plain = KeysymChar(keysym(code, 0));
            if (plain != 0) {
                k.character = plain;
                k.shift = shift_;
            }
        }
    }
    k.ctrl = ctrl_;
    k.alt = alt_;
    const std::vector<unsigned long> active =
        PropertyLongs(control_, DefaultRootWindow(control_), activeWindow_, XA_WINDOW);
    if (!active.empty() && active[0] != None) {
        const Window w = active[0];
        k.window = w;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(control_, w, netWmName_, 0, 512, False, utf8_, &actual, &format,
                               &count, &after, &data) == Success &&
            actual == utf8_ && format == 8 && data != nullptr) {
            k.title.assign(reinterpret_cast<const char*>(data), count);
        } else {
            XTextProperty tp{};
            if (XGetWMName(control_, w, &tp) != 0 && tp.value != nullptr) {
                char** texts = nullptr;
                int n = 0;
                if (Xutf8TextPropertyToTextList(control_, &tp, &texts, &n) >= Success && n > 0)
                    k.title = texts[0];
                if (texts != nullptr) XFreeStringList(texts);
                XFree(tp.value);
            }
        }
        if (data != nullptr) XFree(data);
        const std::vector<unsigned long> pid = PropertyLongs(control_, w, pid_, XA_CARDINAL);
        if (!pid.empty()) k.pid = static_cast<std::uint32_t>(pid[0]);
    }
    const std::function<void(const RecordedKey&)> key = key_;
    if (key) key(k);
}

}  // namespace brenvik::platform::x11
