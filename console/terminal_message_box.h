// Message boxes on a terminal: an information box prints its text and a newline on standard
// output, every other box on standard error. A box with a choice asks on the terminal and reads
// one line from standard input; at the end of input the answer is No or Cancel.
#pragma once

#include <cstdio>

#include "platform/message_box.h"

namespace brenvik::console {

class TerminalMessageBox final : public platform::MessageBox {
  public:
    TerminalMessageBox(std::FILE* in, std::FILE* out, std::FILE* err)
        : in_(in), out_(out), err_(err) {}
    int show(std::string_view text, std::string_view caption, int style) override;

    // The error number of the first text that could not be written to standard output; 0 when
    // every one was written.
    int outputError() const { return outputError_; }

  private:
    int outputError_ = 0;
    std::FILE* in_;
    std::FILE* out_;
    std::FILE* err_;
};

}  // namespace brenvik::console
