// The input box on a terminal: the caption, the prompt and the default text go to standard error,
// and one line read from standard input answers. A line with text is OK with that text; an empty
// line is OK with the default text as it stands (as Enter in the dialog); the end of input is
// Cancel, and so is a signal (Ctrl+C) while it waits: the run then stops.
#pragma once

#include <cstdio>

#include "platform/input_box.h"

namespace brenvik::console {

class TerminalInputBox final : public platform::InputBox {
  public:
    // wakeFd: the event loop's wake pipe, which a signal makes readable (-1 for none).
    TerminalInputBox(std::FILE* in, std::FILE* err, int wakeFd = -1)
        : in_(in), err_(err), wakeFd_(wakeFd) {}
    bool ask(std::string_view caption, std::string_view prompt, std::string& text) override;

  private:
    std::FILE* in_;
    std::FILE* err_;
    int wakeFd_;
};

}  // namespace brenvik::console
