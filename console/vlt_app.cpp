#include "console/vlt_app.h"

#include <cerrno>
#include <cstring>

#include <signal.h>
#include <unistd.h>

#include "check/script_check.h"
#include "console/check_command.h"
#include "console/clipboard_keeper.h"
#include "console/desktop_drivers.h"
#include "console/error_explanation.h"
#include "console/script_file.h"
#include "console/terminal_file_dialog.h"
#include "console/terminal_input_box.h"
#include "console/terminal_message_box.h"
#include "console/terminal_run_view.h"
#include "desktop/install.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/run_control.h"
#include "engine/text_codec.h"
#include "engine/text_script.h"
#include "functions/install.h"
#include "platform/linux/lazy_collation.h"
#include "platform/linux/lazy_dde_client.h"
#include "platform/linux/lazy_dialog_toolkit.h"
#include "platform/linux/lazy_sound.h"
#include "platform/linux/posix_clock.h"
#include "platform/linux/posix_event_loop.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/posix_number_locale.h"
#include "platform/linux/posix_program_launcher.h"
#include "platform/linux/posix_system_info.h"
#include "platform/linux/program_files.h"
#include "platform/linux/sqlite_key_store.h"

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

// How often the window system of an open script dialog is served.
constexpr int kDialogPollMs = 10;

}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) line.push_back(' ');
        const std::string& a = args[i];
        if (a.empty() || a.find(' ') != std::string::npos) {
            line += '"' + a + '"';
        } else {
            line += a;
        }
    }
    return line;
}

int RunVlt(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
    if (args.empty()) {
        std::fputs(kUsage, err);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, out);
        return 0;
    }
    if (args[0] == "--check") {
        return RunCheck(std::vector<std::string>(args.begin() + 1, args.end()), ReadScriptFile, out,
                        err);
    }
    if (args[0] == kServeClipboardOption) return ServeClipboard(in, out);
    if (args[0] == "--version") {
        std::fprintf(out, "vlt (Brenvik) %s\n%s", BRENVIK_VERSION, DriverLines().c_str());
        return 0;
    }
    if (args[0].size() > 1 && args[0][0] == '-' && args[0] != "--") {
        std::fprintf(err, "vlt: unknown option '%s'\n%s", args[0].c_str(), kUsage);
        return kExitUsage;
    }
    std::vector<std::string> words(args[0] == "--" ? args.begin() + 1 : args.begin(), args.end());
    if (words.empty()) {
        std::fputs(kUsage, err);
        return kExitUsage;
    }
    const std::string& path = words[0];
    std::string bytes;
    std::string why;
    if (!ReadScriptFile(path, bytes, why)) {
        std::fprintf(err, "vlt: cannot read script '%s': %s\n", path.c_str(), why.c_str());
        return kExitNoInput;
    }

    engine::TextScript script = engine::TextScript::FromBytes(bytes);
    platform::PosixEventLoop loop;
    TerminalMessageBox messageBox(in, out, err, loop.wakeFd());
    platform::PosixClock clock;
    platform::PosixProgramLauncher programs;
    engine::Platform services;
    services.messageBox = &messageBox;
    services.events = &loop.events();
    services.timer = &loop.timer();
    services.clock = &clock;
    services.processes = &programs;
    platform::PosixNumberLocale numberLocale;
    services.numberLocale = &numberLocale;
    platform::PosixFileSystem files;
    services.files = &files;
    TerminalInputBox inputBox(in, err, loop.wakeFd());
    services.inputBox = &inputBox;
    TerminalFileDialog fileDialog(err);
    services.fileDialog = &fileDialog;
    // Windows, keys, the clipboard and the screen's figures on the session's window system.
    DesktopDrivers desktop(err);
    platform::PosixSystemInfo systemInfo(&desktop.metrics());
    services.systemInfo = &systemInfo;
    platform::SqliteKeyStore keyStore(files.settingsDirectory());
    services.keyStore = &keyStore;
    platform::LazyDdeClient dde(platform::ModulePath(BRENVIK_DDE_MODULE));
    services.dde = &dde;
    services.programs = &programs;
    platform::LazySound sound(platform::ModulePath(BRENVIK_SOUND_MODULE));
    services.sound = &sound;
    platform::LazyCollation collation(platform::ModulePath(BRENVIK_COLLATION_MODULE));
    services.collation = &collation;
    services.clipboard = &desktop.clipboard();
    services.windows = &desktop.windows();
    // Dialogs come with their window system, which the loop then serves every 10 ms.
    platform::LazyDialogToolkit dialogs(platform::ModulePath(BRENVIK_DIALOG_MODULE), err,
                                        [&loop](std::function<void()> pump) {
                                            loop.addWindowPump(std::move(pump), kDialogPollMs);
                                        });
    services.dialogs = &dialogs;
    services.cursor = &dialogs.cursor();
    engine::Engine e(services, script);
    functions::Install(e);
    desktop::Install(e);
    e.scriptFileName = engine::TextFromUtf8(path);
    // What the language does not report goes to standard error, with the line it came from.
    e.notice = [err, &e, &path](std::string_view text) {
        std::fprintf(err, "%s:%d: %.*s\n", path.c_str(), e.state.currentLine + 1,
                     static_cast<int>(text.size()), text.data());
    };
    e.programCommandLine = engine::TextFromUtf8(JoinCommandLine(words));

    // The run ends the program through the view, after the error report when it fails.
    TerminalRunView view(err, path, [&loop] { loop.quit(); });
    // The script's lines for the hint are decoded again only when a run fails, not at start-up.
    view.explainWith([&e, &bytes](std::string_view lineNumber, std::string_view command) {
        return ExplainFailedLine(check::SplitLines(engine::DecodeFile(bytes)), lineNumber, command,
                                 e.state.errorCode);
    });
    engine::RunControl control(e, view);

    // Ctrl+C is Stop, whether the script runs, waits, or waits for an answer on the terminal.
    // Under a supervisor (no terminal on standard input) SIGTERM is Stop as well. Should a stop
    // not take effect (a line blocked elsewhere), the next signal ends vlt at once.
    const auto stop = [&control] { control.stopItemClick(); };
    loop.watchSignal(SIGINT, stop);
    const int inFd = fileno(in);
    if (inFd < 0 || isatty(inFd) == 0) loop.watchSignal(SIGTERM, stop);
    loop.exitOnRepeatedSignal(engine::kStoppedByUser);

    // Nothing has to come up before the first line: the first tick is due at once.
    control.startUnattended(0);
    loop.run();
    // Output that could not be written (a full disk, a closed standard output) is a failure of
    // vlt's own; a script error that ended the run keeps its code.
    int outputError = messageBox.outputError();
    if (std::fflush(out) != 0 && outputError == 0) outputError = errno != 0 ? errno : EIO;
    if (outputError == 0 && std::ferror(out) != 0) outputError = EIO;
    if (outputError != 0) {
        std::fprintf(err, "vlt: cannot write standard output: %s\n", std::strerror(outputError));
        std::fflush(err);
        if (e.state.errorCode == engine::kNoError) return kExitIoError;
    }
    return e.state.errorCode;
}

}  // namespace brenvik::console
