// Records keys as Run ▸ Record Keys does, without the environment: from start until SIGTERM,
// then writes the script lines of the keys typed to standard output. "recording" on standard
// error says that recording has begun.
#include <signal.h>

#include <cstdio>

#include "desktop/recorder/recorded_keys.h"
#include "platform/linux/posix_event_loop.h"
#include "platform/x11/x11_key_recorder.h"

int main() {
    brenvik::platform::PosixEventLoop loop;
    brenvik::platform::x11::X11KeyRecorder recorder(loop.readable());
    brenvik::desktop::RecordedKeys keys;
    std::string why;
    if (!recorder.start([&keys](const brenvik::platform::RecordedKey& k) { keys.add(k); }, why)) {
        std::fprintf(stderr, "record_check: %s\n", why.c_str());
        return 1;
    }
    loop.watchSignal(SIGTERM, [&loop] { loop.quit(); });
    std::fputs("recording\n", stderr);
    std::fflush(stderr);
    loop.run();
    recorder.stop();
    for (const std::string& line : keys.lines())
        std::printf("%s\n", line.c_str());
    return 0;
}
