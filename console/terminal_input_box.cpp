#include "console/terminal_input_box.h"
#include "console/terminal_line.h"

#include <unistd.h>

#include <string>

namespace brenvik::console {

bool TerminalInputBox::ask(std::string_view caption, std::string_view prompt, std::string& text) {
    std::fprintf(err_, "%.*s: %.*s [%.*s] ", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(prompt.size()), prompt.data(), static_cast<int>(text.size()),
                 text.data());
    std::fflush(err_);
    std::string line;
    if (ReadLine(in_, wakeFd_, line) != LineRead::kLine) {
        std::fputc('\n', err_);
        std::fflush(err_);
        return false;
    }
    // An answer piped in is not echoed: end the prompt's line so that what follows starts afresh.
    if (isatty(fileno(in_)) == 0) {
        std::fputc('\n', err_);
        std::fflush(err_);
    }
    if (!line.empty()) text = std::move(line);
    return true;
}

}  // namespace brenvik::console
