#include "console/vlt_app.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <signal.h>
#include <unistd.h>

#include "check/script_check.h"
#include "console/check_command.h"
#include "console/clipboard_keeper.h"
#include "console/error_explanation.h"
#include "console/lazy_desktop.h"
#include "console/terminal_run_view.h"
#include "console/vlt_services.h"
#include "desktop/install.h"
#include "engine/command_line.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/run_control.h"
#include "engine/text_codec.h"
#include "engine/text_script.h"
#include "functions/install.h"
#include "platform/linux/posix_event_loop.h"
#include "platform/linux/program_files.h"
#include "platform/linux/script_file_read.h"

namespace brenvik::console {
namespace {

constexpr const char* kUsage =
    "usage: vlt SCRIPT [ARGS...]\n"
    "Runs a Brenvik script in the terminal: INFO prints to standard output, WARN to standard\n"
    "error. The exit status is 0, the script's error code (1..22), 254 when stopped, or 74\n"
    "when standard output could not be written.\n"
    "%1 is the script's name; its own parameters start at %2.\n"
    "  --check SCRIPT...  report likely mistakes without running (status 0 none, 1 warnings,\n"
    "                     2 errors)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "The language reference: Help > Contents in veltra, or the pages of docs/ (README.md).\n";

// The options that do something other than run a script: the exit status, or nothing when args
// name a script to run.
std::optional<int> RunOption(const std::vector<std::string>& args, std::FILE* in, std::FILE* out,
                             std::FILE* err) {
    if (args.empty()) {
        std::fputs(kUsage, err);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, out);
        return 0;
    }
    if (args[0] == "--check") {
        const auto read = [](const std::string& path, std::string& bytes, std::string& why) {
            return platform::ReadScriptFile(path, platform::kScriptSizeLimit, bytes, why);
        };
        return RunCheck(std::vector<std::string>(args.begin() + 1, args.end()), read, out, err);
    }
    if (args[0] == kServeClipboardOption)
        return ServeClipboard(platform::ModulePath(BRENVIK_DESKTOP_MODULE), in, out);
    if (args[0] == "--version") {
        std::fprintf(out, "vlt (Brenvik) %s\n%s", BRENVIK_VERSION,
                     DriverLines(platform::ModulePath(BRENVIK_DESKTOP_MODULE)).c_str());
        return 0;
    }
    if (args[0].size() > 1 && args[0][0] == '-' && args[0] != "--") {
        std::fprintf(err, "vlt: unknown option '%s'\n%s", args[0].c_str(), kUsage);
        return kExitUsage;
    }
    return std::nullopt;
}

// The run's error code, or kExitIoError when a run that ended well could not write its standard
// output (a full disk, a closed standard output): a failure of vlt's own, told on err.
int ExitStatus(int errorCode, int outputError, std::FILE* out, std::FILE* err) {
    if (std::fflush(out) != 0 && outputError == 0) outputError = errno != 0 ? errno : EIO;
    if (outputError == 0 && std::ferror(out) != 0) outputError = EIO;
    if (outputError != 0) {
        std::fprintf(err, "vlt: cannot write standard output: %s\n", std::strerror(outputError));
        std::fflush(err);
        if (errorCode == engine::kNoError) return kExitIoError;
    }
    return errorCode;
}

// Runs the script of words[0] (its file's bytes) with words as the program's command line, until
// it ends; returns its error code.
int RunScript(const std::vector<std::string>& words, const std::string& bytes, std::FILE* in,
              std::FILE* out, std::FILE* err) {
    const std::string& path = words[0];
    engine::TextScript script = engine::TextScript::FromBytes(bytes);
    VltServices services(in, out, err);
    engine::Engine e(services.platform(), script);
    functions::Install(e);
    desktop::Install(e);
    e.scriptFileName = engine::TextFromUtf8(path);
    // What the language does not report goes to standard error, with the line it came from.
    e.notice = [err, &e, &path](std::string_view text) {
        std::fprintf(err, "%s:%d: %.*s\n", path.c_str(), e.state.currentLine + 1,
                     static_cast<int>(text.size()), text.data());
    };
    e.programCommandLine = engine::TextFromUtf8(engine::JoinCommandLine(words));

    // The run ends the program through the view, after the error report when it fails.
    platform::PosixEventLoop& loop = services.loop;
    TerminalRunView view(err, path, [&loop] { loop.quit(); });
    // The script's lines for the hint are decoded again only when a run fails, not at start-up.
    view.explainWith([&e, &bytes](const engine::ErrorReport& report) {
        return ExplainFailedLine(check::SplitLines(engine::DecodeFile(bytes)), report,
                                 e.state.errorCode);
    });
    engine::RunControl control(e, view);

    // Ctrl+C is Stop, whether the script runs, waits, or waits for an answer on the terminal.
    // Under a supervisor (no terminal on standard input) SIGTERM is Stop as well. Should a stop
    // not take effect (a line blocked elsewhere), the next signal ends vlt at once.
    const auto stop = [&control] { control.stop(); };
    loop.watchSignal(SIGINT, stop);
    const int inFd = fileno(in);
    if (inFd < 0 || isatty(inFd) == 0) loop.watchSignal(SIGTERM, stop);
    loop.exitOnRepeatedSignal(engine::kStoppedByUser);

    // Nothing has to come up before the first line: the first tick is due at once.
    control.startUnattended(0);
    loop.run();
    return ExitStatus(e.state.errorCode, services.messageBox.outputError(), out, err);
}

}  // namespace

int RunVlt(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
    if (const std::optional<int> status = RunOption(args, in, out, err)) return *status;
    std::vector<std::string> words(args[0] == "--" ? args.begin() + 1 : args.begin(), args.end());
    if (words.empty()) {
        std::fputs(kUsage, err);
        return kExitUsage;
    }
    std::string bytes;
    std::string why;
    if (!platform::ReadScriptFile(words[0], platform::kScriptSizeLimit, bytes, why)) {
        std::fprintf(err, "vlt: cannot read script '%s': %s\n", words[0].c_str(), why.c_str());
        return kExitNoInput;
    }
    return RunScript(words, bytes, in, out, err);
}

}  // namespace brenvik::console
