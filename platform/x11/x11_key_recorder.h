// Recording keys on X11 through the RECORD extension (libXtst's XRecord): the server copies
// every key press and release to a data connection, which the interpreter's loop reads as it
// arrives; a second connection asks which window is active and turns keycodes into characters
// under the modifiers held.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <vector>

#include "platform/key_recorder.h"
#include "platform/readable_watch.h"

namespace brenvik::platform::x11 {

class X11KeyRecorder final : public KeyRecorder {
  public:
    explicit X11KeyRecorder(ReadableWatch& loop);
    ~X11KeyRecorder() override;
    X11KeyRecorder(const X11KeyRecorder&) = delete;
    X11KeyRecorder& operator=(const X11KeyRecorder&) = delete;

    bool start(std::function<void(const RecordedKey&)> key, std::string& why) override;
    void stop() override;

  private:
    static void Intercept(XPointer self, XRecordInterceptData* data);
    void pressed(KeyCode code, bool down);
    // The keysym at index (level, and group) of the key, as the keyboard mapping stood when the
    // key was pressed.
    KeySym keysym(KeyCode code, int index) const;
    // A client changed the mapping (ChangeKeyboardMapping, recorded in order with the keys).
    void remapped(const unsigned char* request, std::size_t length);
    void ready();

    ReadableWatch& loop_;
    Display* control_ = nullptr;
    Display* data_ = nullptr;
    XRecordContext context_ = 0;
    std::function<void(const RecordedKey&)> key_;
    bool shift_ = false, ctrl_ = false, alt_ = false, altGr_ = false;
    // Caps Lock: as it stood when recording began, then switched by each press of its key.
    bool capsLock_ = false;
    // The core keyboard mapping, kept up to date from the recorded requests: tools that type a
    // character through a spare key (xdotool, WINDOW SEND) map it just before the key and unmap
    // it just after, long before a lookup on the server would be answered.
    int minCode_ = 0;
    int perCode_ = 0;
    std::vector<KeySym> map_;
    Atom activeWindow_ = None, netWmName_ = None, utf8_ = None, pid_ = None;
};

}  // namespace brenvik::platform::x11
