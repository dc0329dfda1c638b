// What this program holds of the X server's keyboard: the keys it keeps pressed through XTest
// and the spare keycodes it has lent to characters. Both must be given back on every way out:
//
// - normally, by the keyboard itself;
// - when a repeated signal ends the program at once, by a hook that writes the releases and the
//   empty mappings as raw requests to a connection opened for that purpose only (a signal
//   handler cannot use Xlib);
// - when the program is killed outright, by the next program that starts typing: the ledger is
//   recorded on the root window (property _BRENVIK_KEYBOARD, one record per process and host),
//   and the records of processes that have ended are given back.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace brenvik::platform::x11 {

class KeyLedger {
  public:
    explicit KeyLedger(Display* dpy);
    ~KeyLedger();
    KeyLedger(const KeyLedger&) = delete;
    KeyLedger& operator=(const KeyLedger&) = delete;

    // Releases the keys and empties the keycodes that processes of this host, now ended, left
    // recorded on the root window, and takes their records off.
    void giveBackLeftovers();

    // A key pressed or released; what the signal hook releases stays marked until synced().
    void pressed(KeyCode code, bool down);
    // The server has processed every press and release so far: the signal hook need not
    // release the keys released by then.
    void synced();
    void lent(KeyCode code, KeySym sym);
    void returned(KeyCode code);
    // The keys pressed now.
    std::vector<KeyCode> down() const;
    // Writes this process's record on the root window, when it differs from the last one
    // written (an empty ledger takes the record off).
    void record();

  private:
    struct Record {
        std::uint32_t pid = 0;
        std::uint32_t host = 0;
        std::vector<std::pair<KeyCode, KeySym>> lent;
        std::vector<KeyCode> down;
    };

    // Whether every keycode of a record is one this program could have lent or pressed, as the
    // keyboard's mapping stands; the caller holds the server grabbed.
    bool trustworthy(const Record& r);
    // Reads the records; the caller holds the server grabbed.
    std::vector<Record> read();
    void write(const std::vector<Record>& records);

    Display* dpy_;
    Atom property_;
    std::uint32_t pid_;
    std::uint32_t host_;

    std::mutex serverMutex_;  // one read-change-write of the root window's record at a time
    mutable std::mutex mutex_;
    std::array<bool, 256> down_{};
    std::array<KeySym, 256> lent_{};  // NoSymbol where nothing is lent
    // What the record on the root window says.
    std::array<bool, 256> recordedDown_{};
    std::array<KeySym, 256> recordedLent_{};
};

}  // namespace brenvik::platform::x11
