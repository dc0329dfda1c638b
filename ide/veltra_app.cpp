#include "ide/veltra_app.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/message_boxes.h"
#include "ide/environment.h"
#include "ide/unattended_run.h"
#include "platform/linux/desktop_session.h"

namespace brenvik::ide {
namespace {

constexpr const char* kUsage =
    "usage: veltra [--edit FILE]\n"
    "       veltra [--] SCRIPT [ARGS...]\n"
    "Without arguments veltra opens the development environment; with --edit FILE it opens\n"
    "the environment with FILE loaded.\n"
    "\n"
    "With SCRIPT it runs that Brenvik script without showing the environment: its boxes and\n"
    "dialogs appear, a failure is shown in the script error dialog, and the program ends when\n"
    "the run ends: status 0, or after a failure the error code (254 when stopped), with\n"
    "FILE:LINE: MESSAGE on standard error. %1 is the script's name, its own parameters start\n"
    "at %2.\n"
    "A name without extension gets \".VLT\"; after \"--\" the next argument is the script's\n"
    "name, whatever it looks like (the launchers of Make EXE start veltra so). SIGTERM or\n"
    "SIGINT stops the run and ends the program; a second one ends it at once.\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "The language reference: Help > Contents in the environment, or the pages of docs/\n"
    "(README.md).\n";

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
}

}  // namespace

int RunVeltra(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // After "--" the first argument names the script, even one that reads like an option.
    const bool endOfOptions = !args.empty() && args[0] == "--";
    if (endOfOptions) {
        args.erase(args.begin());
        if (args.empty()) {
            std::fputs("veltra: -- must be followed by a script (see veltra --help)\n", stderr);
            return kExitUsage;
        }
    }
    const bool environment = !endOfOptions && (args.empty() || args[0] == "--edit");
    if (environment && !args.empty() && args.size() != 2) {
        std::fputs("veltra: --edit takes one file name (see veltra --help)\n", stderr);
        return kExitUsage;
    }
    if (!endOfOptions && !args.empty() && args[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!endOfOptions && !args.empty() && args[0] == "--version") {
        std::printf("veltra (Brenvik) %s\n", BRENVIK_VERSION);
        return 0;
    }
    if (!HaveDisplay()) {
        std::fputs(
            "veltra: no display to show the script's windows on (DISPLAY is not set); "
            "vlt runs scripts in a terminal\n",
            stderr);
        return 69;  // EX_UNAVAILABLE
    }

    // Qt sees only the program's name: every argument belongs to the script, also one that Qt
    // would take for its own option ("-style", "-display"). Qt is asked for the session's
    // platform (unless the user chose one): Wayland's on a Wayland session, X11's where an X
    // display is the session, so that the script's own boxes and dialogs are windows that the
    // window commands, which work on the session's window system, see.
    char platformOption[] = "-platform";
    char xcb[] = "xcb";
    char wayland[] = "wayland";
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr, nullptr, nullptr};
    const platform::DesktopSession session = platform::CurrentDesktopSession();
    if (session != platform::DesktopSession::kNone && !Set("QT_QPA_PLATFORM")) {
        qtArgv[qtArgc++] = platformOption;
        qtArgv[qtArgc++] = session == platform::DesktopSession::kWayland ? wayland : xcb;
    }
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(
        QString::fromUtf8(engine::kProductName.data(), engine::kProductName.size()));
    // Boxes come and go while no other window is open; closing the last must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    if (environment)
        return RunEnvironment(args.empty() ? QString() : QString::fromLocal8Bit(args[1]));
    return RunUnattended(args);
}

}  // namespace brenvik::ide
