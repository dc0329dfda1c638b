// The development environment: veltra without a script (or with --edit FILE) shows the main
// window and, after New or Open, the script window, and runs scripts in the editor.
#pragma once

#include <QString>

namespace brenvik::ide {

// Runs the environment until its main window closes; needs a QApplication. editFile, when not
// empty, is opened as Open would open it. Returns the program's exit status (0).
int RunEnvironment(const QString& editFile);

}  // namespace brenvik::ide
