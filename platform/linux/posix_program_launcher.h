// Starting programs on Linux without a shell.
//
// kOpen runs an executable file directly; a name without "/" is looked for on the search path
// (PATH) first and then in the current directory. A document, a directory or a URL is handed to
// xdg-open, which opens it with the desktop's program for its type. kPrint hands a document to
// lp. The new process gets /dev/null as standard input (the terminal's input stays the script's),
// keeps standard output and error, starts with default signal handling in a process group of its
// own (a Ctrl+C meant for the script does not end it), and is reaped as soon as it ends.
#pragma once

#include <string>
#include <vector>

#include "platform/program_launcher.h"

namespace brenvik::platform {

// What start() runs for a request: the executable's path and its argument vector (argv[0]
// first), or why nothing can run.
struct LaunchPlan {
    LaunchError error = LaunchError::kNone;
    std::string program;
    std::vector<std::string> argv;
};

// The plan for a request, looking at the file system and at searchPath (a PATH value; an empty
// entry is the current directory).
LaunchPlan PlanLaunch(LaunchOperation operation, const std::string& file,
                      const std::vector<std::string>& words, const std::string& searchPath);

class PosixProgramLauncher final : public ProgramLauncher {
  public:
    // The handle is the process id. A thread of its own waits for each process and reaps it
    // when it ends, so that none is left as a zombie; PosixProcessMonitor then finds it gone.
    LaunchResult start(LaunchOperation operation, const std::string& file,
                       const std::vector<std::string>& words, ShowCommand show) override;
};

}  // namespace brenvik::platform
