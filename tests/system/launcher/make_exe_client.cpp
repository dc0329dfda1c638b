// Opens the Make EXE dialog for the script named on the command line, as the script window's
// Run menu does, and ends when it closes: the system test drives it as a user would.
//
//   make_exe_client SCRIPT_PATH
#include <QApplication>
#include <cstdio>

#include "ide/help_viewer.h"
#include "ide/make_exe_dialog.h"
#include "ide/prompts.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_exe_client SCRIPT_PATH\n", stderr);
        return 64;
    }
    QApplication app(argc, argv);
    brenvik::ide::QtPrompts prompts;
    brenvik::ide::HelpService help;
    brenvik::ide::MakeExeDialog::Run(QString::fromLocal8Bit(argv[1]), prompts, help, nullptr);
    return 0;
}
