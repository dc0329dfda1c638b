/*
 * Reads one line with poll and read on the descriptor itself, so bytes that stdio has already
 * buffered from the stream are not seen here.
 */
#include "console/terminal_line.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace brenvik::console {

LineRead ReadLine(std::FILE* in, int wakeFd, std::string& line) {
    line.clear();
    const int fd = fileno(in);
    if (fd < 0) return LineRead::kEnd;
    bool any = false;
    while (true) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = poll(fds, wakeFd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) return LineRead::kInterrupted;
            break;
        }
        // Tested before the read, so a wake wins over waiting input; its byte stays in the pipe
        // for the event loop.
        if (wakeFd >= 0 && (fds[1].revents & POLLIN) != 0) return LineRead::kInterrupted;
        char c;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0) {
            if (errno == EINTR) return LineRead::kInterrupted;
            if (errno == EAGAIN) continue;
            break;
        }
        if (n == 0) break;
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return LineRead::kLine;
        }
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // any separates an empty line from no input: a lone carriage return before the end still
    // counts as a line.
    return any ? LineRead::kLine : LineRead::kEnd;
}

}  // namespace brenvik::console
