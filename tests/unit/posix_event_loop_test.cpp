// The POSIX event loop: ticks from run(), and signals delivered as events on the loop's thread.
#include "platform/linux/posix_event_loop.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using brenvik::platform::PosixEventLoop;

TEST(PosixEventLoopTest, TimerTicksRepeatFromRunUntilQuit) {
    PosixEventLoop loop;
    int ticks = 0;
    loop.timer().setTickHandler([&] {
        if (++ticks == 3) loop.quit();
    });
    loop.timer().arm(1);
    loop.run();
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(loop.timer().enabled());

    // A disabled timer does not tick again; quit before run makes run return at once.
    loop.timer().disable();
    loop.quit();
    loop.run();
    EXPECT_EQ(ticks, 3);
}

TEST(PosixEventLoopTest, AWindowPumpRunsWhileTheLoopSleepsAndBetweenLinesAtItsInterval) {
    PosixEventLoop loop;
    // With the timer off, only the window pump wakes the loop.
    int pumped = 0;
    loop.addWindowPump(
        [&] {
            if (++pumped == 3) loop.quit();
        },
        5);
    const auto start = std::chrono::steady_clock::now();
    loop.run();
    EXPECT_EQ(pumped, 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));

    // Between lines it runs once its interval has passed since it last ran, not at every call.
    pumped = 0;
    loop.addWindowPump([&] { ++pumped; }, 50);
    loop.events().processPending();
    const int first = pumped;
    loop.events().processPending();
    EXPECT_EQ(pumped, first);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    loop.events().processPending();
    EXPECT_EQ(pumped, first + 1);
}

TEST(PosixEventLoopTest, SignalIsHandledByThePumpNotInsideTheSignalHandler) {
    PosixEventLoop loop;
    int handled = 0;
    loop.watchSignal(SIGUSR1, [&] { ++handled; });
    raise(SIGUSR1);
    EXPECT_EQ(handled, 0);
    loop.events().processPending();
    EXPECT_EQ(handled, 1);
    loop.events().processPending();
    EXPECT_EQ(handled, 1);
    raise(SIGUSR1);
    raise(SIGUSR1);
    loop.events().processPending();
    EXPECT_EQ(handled, 2);  // arrivals before one dispatch come as one event
}

TEST(PosixEventLoopTest, SignalWakesASleepingLoop) {
    PosixEventLoop loop;
    int handled = 0;
    loop.watchSignal(SIGUSR1, [&] {
        ++handled;
        loop.quit();
    });
    // No timer: run() sleeps until the signal comes.
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(getpid(), SIGUSR1);
    });
    loop.run();
    sender.join();
    EXPECT_EQ(handled, 1);
}

TEST(PosixEventLoopTest, DestroyingTheLoopGivesTheSignalItsFormerDisposition) {
    {
        PosixEventLoop loop;
        loop.watchSignal(SIGUSR2, [] {});
    }
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGUSR2, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
