// An unattended run: veltra SCRIPT ARGS... loads the script, runs it without showing the
// environment, and ends when the run ends.
#pragma once

#include <string>
#include <vector>

#include "engine/exit_status.h"

namespace brenvik::ide {

// Exit statuses of the program's own failures, vlt's: a name that is no script 64, a script that
// cannot be loaded 66. A run that ends normally exits 0, one that fails with its error code
// (1..21), one stopped by a signal with 254.
using engine::kExitNoInput;
using engine::kExitUsage;

// Runs the script that args[0] names, with args as the program's command line; needs a
// QApplication and returns when the run has ended. The script is found as the script window
// finds a name given on the command line: ".VLT" appended to a name without extension, the
// extension checked, the file found through ResolveScriptPath and the path rules. A name that is
// not a script or a file that cannot be loaded is reported in a warning box.
int RunUnattended(const std::vector<std::string>& args);

}  // namespace brenvik::ide
