// The event loop of a program without a window system (vlt): one thread, one timer, and signals
// delivered as events.
//
// run() sleeps in ppoll() until the timer is due or a watched signal arrives, so a suspended
// script costs no CPU. A signal handler only sets a flag and writes a byte to a pipe; the event
// handler of the signal runs later on the loop's thread, from run() or from the event pump that
// the run loop calls between two script lines. That pump reads one atomic flag when nothing is
// pending.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include "platform/event_pump.h"
#include "platform/readable_watch.h"
#include "platform/timer.h"

namespace brenvik::platform {

class PosixTimer final : public Timer {
  public:
    using Clock = std::chrono::steady_clock;

    void arm(int intervalMs) override;
    void disable() override { enabled_ = false; }
    bool enabled() const override { return enabled_; }
    int interval() const override { return interval_; }
    void setTickHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // Time left until the next tick (zero when it is due), or nothing when disabled.
    std::optional<Clock::duration> timeUntilDue() const;
    // Delivers the tick when it is due and schedules the next one; true when it ticked.
    bool fireIfDue();

  private:
    int interval_ = 30000;
    bool enabled_ = false;
    Clock::time_point due_{};
    std::function<void()> handler_;
};

class PosixEventLoop {
  public:
    PosixEventLoop();
    ~PosixEventLoop();
    PosixEventLoop(const PosixEventLoop&) = delete;
    PosixEventLoop& operator=(const PosixEventLoop&) = delete;

    Timer& timer() { return timer_; }
    EventPump& events() { return pump_; }
    // Descriptors whose data the loop hands to their handlers as it arrives: run() sleeps on
    // them too, and between script lines they are looked at every few milliseconds.
    ReadableWatch& readable() { return readables_; }

    // Delivers the signal signo as an event: handler runs on the loop's thread, never inside the
    // signal handler. Only one loop at a time may watch signals; the previous dispositions come
    // back when it is destroyed. Interrupted system calls are not restarted: a call that blocks
    // (a read of the terminal, an open of a FIFO) fails with EINTR, which its caller takes as
    // the stop it is.
    void watchSignal(int signo, std::function<void()> handler);

    // From now on a watched signal that arrives after an earlier one (already handled or not)
    // ends the process at once with status: the way out when the first did not take effect.
    void exitOnRepeatedSignal(int status);

    // Serves another event source as well (the window system of a dialog loaded later): pump is
    // called between script lines at most every pollMs, and run() wakes at least as often to
    // call it.
    void addWindowPump(std::function<void()> pump, int pollMs);

    // Readable from the arrival of a watched signal until its event has been handled: code that
    // waits for something else (an answer on the terminal) polls it as well, so that the signal
    // ends the wait.
    int wakeFd() const { return pipeRead_; }

    // Serves the timer and the signals until quit().
    void run();
    // Makes run() return once the handler that calls it has returned.
    void quit() { quit_ = true; }

  private:
    class Pump final : public EventPump {
      public:
        explicit Pump(PosixEventLoop& loop) : loop_(loop) {}
        void processPending() override;

      private:
        PosixEventLoop& loop_;
    };

    struct Watched {
        int signo;
        std::function<void()> handler;
    };

    class Readables final : public ReadableWatch {
      public:
        void watch(int fd, std::function<void()> ready) override;
        void unwatch(int fd) override;

        struct Entry {
            int fd;
            std::function<void()> ready;
        };
        std::vector<Entry> entries;
        timespec lastLook{-1, 0};
    };

    // Hands what the watched descriptors have to their handlers; wait is the longest time to
    // sleep for it (nullptr: until something comes), and the pipe of signals wakes it too.
    void serveReadables(const timespec* wait);

    // Runs the handlers of the signals that have arrived; false when none had.
    bool dispatchSignals();
    void drainPipe();

    // The window pump, when there is one, and when it ran last.
    void runWindowPump();
    bool windowPumpDue() const;

    PosixTimer timer_;
    Pump pump_{*this};
    Readables readables_;
    std::function<void()> windowPump_;
    std::chrono::milliseconds windowPollMs_{0};
    std::chrono::steady_clock::time_point windowPumpRan_{};
    std::vector<Watched> watched_;
    int pipeRead_ = -1;
    int pipeWrite_ = -1;
    bool quit_ = false;
};

}  // namespace brenvik::platform
