// Message boxes on a terminal: an information box prints its text and a newline on standard
// output, every other box on standard error. A box with a choice asks on the terminal and reads
// one line from standard input; at the end of input, or when a signal (Ctrl+C) comes while it
// waits, the answer is No or Cancel.
#pragma once

#include <cstdio>

#include "platform/message_box.h"

namespace brenvik::console {

class TerminalMessageBox final : public platform::MessageBox {
  public:
    // wakeFd: the event loop's wake pipe, which a signal makes readable (-1 for none).
    TerminalMessageBox(std::FILE* in, std::FILE* out, std::FILE* err, int wakeFd = -1)
        : in_(in), out_(out), err_(err), wakeFd_(wakeFd) {}
    int show(std::string_view text, std::string_view caption, int style) override;

    // The error number of the first text that could not be written to standard output; 0 when
    // every one was written.
    int outputError() const { return outputError_; }

  private:
    int outputError_ = 0;
    std::FILE* in_;
    std::FILE* out_;
    std::FILE* err_;
    int wakeFd_;
};

}  // namespace brenvik::console
