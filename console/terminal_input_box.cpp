#include "console/terminal_input_box.h"

#include <unistd.h>

#include <string>

namespace brenvik::console {
namespace {

// One line without its line break (and without a carriage return before it); false at the end
// of input with nothing read.
bool ReadLine(std::FILE* in, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}

}  // namespace

bool TerminalInputBox::ask(std::string_view caption, std::string_view prompt, std::string& text) {
    std::fprintf(err_, "%.*s: %.*s [%.*s] ", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(prompt.size()), prompt.data(), static_cast<int>(text.size()),
                 text.data());
    std::fflush(err_);
    std::string line;
    if (!ReadLine(in_, line)) {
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
