// A small program for the system tests of RUN and PLAY.
//
//   programs_test_helper record LOG ARGS...     appends each argument to LOG as "[ARG]"
//   programs_test_helper linger MS LOG TEXT     waits MS milliseconds, then appends TEXT to LOG
//   programs_test_helper filesize FILE LOG      appends the size of FILE in bytes to LOG
//   programs_test_helper streams LOG            appends what its standard input, output and
//                                               error are, a line each (their /proc links)
//   programs_test_helper pace FIFO OUT RATE     reads FIFO at RATE bytes a second into OUT until
//                                               the writer closes it: a sound output that plays
//                                               in real time
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// How long the pacer waits for the sound output to be opened.
constexpr int kWriterWaitMs = 30000;

bool Append(const char* log, const std::string& text) {
    std::FILE* f = std::fopen(log, "a");
    if (f == nullptr) return false;
    std::fputs(text.c_str(), f);
    std::fputc('\n', f);
    return std::fclose(f) == 0;
}

int Pace(const char* fifo, const char* out, long rate) {
    // Opened without waiting for the writer, so that the pipe buffer is the smallest (the writer
    // runs at most that far ahead of the reader) before the writer can put anything in it.
    const int in = open(fifo, O_RDONLY | O_NONBLOCK);
    if (in < 0) return 1;
    if (fcntl(in, F_SETPIPE_SZ, 4096) < 0) return 1;
    const int to = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (to < 0) return 1;
    // The writer's first bytes (or its end) start the clock; from then on reads wait.
    pollfd first{in, POLLIN, 0};
    if (poll(&first, 1, kWriterWaitMs) <= 0) return 1;
    if (fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK) < 0) return 1;
    const auto start = std::chrono::steady_clock::now();
    long total = 0;
    char buf[512];
    while (true) {
        // Bytes may be taken only as fast as they would play.
        const auto due = start + std::chrono::microseconds(total * 1000000 / rate);
        std::this_thread::sleep_until(due);
        const ssize_t n = read(in, buf, sizeof buf);
        if (n <= 0) break;
        if (write(to, buf, static_cast<std::size_t>(n)) != n) return 1;
        total += n;
    }
    close(to);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc >= 3) {
        for (int i = 3; i < argc; ++i) {
            std::string line = "[";
            line += argv[i];
            line += ']';
            if (!Append(argv[2], line)) return 1;
        }
        return 0;
    }
    if (mode == "linger" && argc == 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(argv[2])));
        return Append(argv[3], argv[4]) ? 0 : 1;
    }
    if (mode == "filesize" && argc == 4) {
        struct stat st {};
        if (stat(argv[2], &st) != 0) st.st_size = -1;
        return Append(argv[3], std::to_string(st.st_size)) ? 0 : 1;
    }
    if (mode == "streams" && argc == 3) {
        for (const char* fd : {"0", "1", "2"}) {
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + fd;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (!Append(argv[2],
                        n < 0 ? "closed" : std::string(target, static_cast<std::size_t>(n)))) {
                return 1;
            }
        }
        return 0;
    }
    if (mode == "pace" && argc == 5) return Pace(argv[2], argv[3], std::atol(argv[4]));
    std::fputs("usage: programs_test_helper record|linger|filesize|streams|pace ...\n", stderr);
    return 64;
}
