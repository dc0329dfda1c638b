/*
 * Maps message boxes onto the terminal's streams. The low four bits of style separate a plain
 * notice from a question, and the next four choose the notice's stream.
 */
#include "console/terminal_message_box.h"
#include "console/terminal_line.h"

#include <cerrno>
#include <string>

namespace brenvik::console {
namespace {

bool IsYes(const std::string& answer) {
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

}  // namespace

int TerminalMessageBox::show(std::string_view text, std::string_view caption, int style) {
    using namespace platform;
    const int buttons = style & 0x0F;
    if (buttons == kMbOk) {
        std::FILE* to = (style & 0xF0) == kMbIconInformation ? out_ : err_;
        std::fwrite(text.data(), 1, text.size(), to);
        std::fputc('\n', to);
        // The flush makes a buffered write fail here, where it can be recorded; a later failure
        // does not replace the first.
        if (std::fflush(to) != 0 && to == out_ && outputError_ == 0) {
            outputError_ = errno != 0 ? errno : EIO;
        }
        return kIdOk;
    }
    // A question: the caption and text, then the choice, on standard error.
    const char* choice = buttons == kMbYesNo ? " [y/N] " : " [OK: y / Cancel: N] ";
    std::fprintf(err_, "%.*s: %.*s%s", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data(), choice);
    std::fflush(err_);
    std::string answer;
    const bool got = ReadLine(in_, wakeFd_, answer) == LineRead::kLine;
    // got must hold as well: if a signal comes after "y" but before Enter, answer holds "y" and
    // the result is still No.
    if (buttons == kMbYesNo) return got && IsYes(answer) ? kIdYes : kIdNo;
    return got && IsYes(answer) ? kIdOk : kIdCancel;
}

}  // namespace brenvik::console
