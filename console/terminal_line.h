// Answers typed on the terminal: one line of standard input.
#pragma once

#include <cstdio>
#include <string>

namespace brenvik::console {

enum class LineRead {
    kLine,         // a line (possibly empty) was read
    kEnd,          // the end of input, with nothing read
    kInterrupted,  // a signal arrived before the line was complete: the run is to stop
};

// One line without its line break (and without a carriage return before it), read from the
// descriptor of in a byte at a time, so that nothing after the line is taken from the input.
// While it waits it also watches wakeFd (the event loop's wake pipe, -1 for none): a signal that
// wakes the loop ends the wait at once, as does a read interrupted by a signal.
LineRead ReadLine(std::FILE* in, int wakeFd, std::string& line);

}  // namespace brenvik::console
