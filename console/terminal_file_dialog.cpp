/*
 * Refuses each request for a file name: it prints the title in a notice and returns false, leaving
 * the caller's string untouched.
 */
#include "console/terminal_file_dialog.h"

namespace brenvik::console {

bool TerminalFileDialog::open(std::string_view title, std::string_view, std::string&) {
    std::fprintf(err_,
                 "vlt: the file dialog (\"%.*s\") is not available in the terminal; "
                 "@FILEDLG answers as cancelled\n",
                 static_cast<int>(title.size()), title.data());
    std::fflush(err_);
    return false;
}

}  // namespace brenvik::console
