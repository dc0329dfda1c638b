/*
 * Runs the script check over a list of files and folds the results into one exit status. Each file
 * is decoded, split into lines and checked on its own; findings go to out, while the usage line
 * and read failures go to err.
 */
#include "console/check_command.h"

#include <sysexits.h>

#include "check/script_check.h"
#include "engine/text_codec.h"

namespace brenvik::console {

int RunCheck(const std::vector<std::string>& paths, const ReadScript& read, std::FILE* out,
             std::FILE* err) {
    if (paths.empty()) {
        std::fputs("usage: vlt --check SCRIPT...\n", err);
        return EX_USAGE;
    }
    bool errors = false;
    bool warnings = false;
    bool unreadable = false;
    for (const std::string& path : paths) {
        std::string bytes;
        std::string why;
        if (!read(path, bytes, why)) {
            std::fprintf(err, "vlt: cannot read script '%s': %s\n", path.c_str(), why.c_str());
            unreadable = true;
            continue;
        }
        const std::vector<std::u32string> lines = check::SplitLines(engine::DecodeFile(bytes));
        for (const check::Diagnostic& d : check::CheckScript(lines)) {
            std::fprintf(out, "%s\n", check::FormatDiagnostic(path, d).c_str());
            (d.severity == check::Severity::kError ? errors : warnings) = true;
        }
    }
    std::fflush(out);
    // An unreadable script outranks findings: one such script beside another with errors gives 66,
    // not 2.
    if (unreadable) return EX_NOINPUT;
    return errors ? 2 : warnings ? 1 : 0;
}

}  // namespace brenvik::console
