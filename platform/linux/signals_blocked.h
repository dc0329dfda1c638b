// Helper threads leave the signals to the interpreter's thread: a Ctrl+C must interrupt the call
// that thread is blocked in (a read of the terminal, a copy), and a thread that took it instead
// would leave that call blocked. A thread inherits the signal mask of the thread that makes it,
// so it is made while one of these holds every signal blocked.
#pragma once

#include <pthread.h>
#include <signal.h>

namespace brenvik::platform {

class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &old_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t old_;
};

}  // namespace brenvik::platform
