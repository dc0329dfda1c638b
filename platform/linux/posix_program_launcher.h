// Starting programs on Linux without a shell.
//
// kOpen runs an executable file directly; a name without "/" is looked for on the search path
// (PATH) first and then in the current directory. A document, a directory or a URL is handed to
// xdg-open, which opens it with the desktop's program for its type. kPrint hands a document to
// lp. The new process gets /dev/null as standard input (the terminal's input stays the script's),
// and keeps standard output and error only where they are a terminal or a file: a pipe or a
// socket is replaced by /dev/null, so that "vlt x.vlt | grep y" ends with vlt and not with the
// last program the script started. It starts with default signal handling in a process group of
// its own (a Ctrl+C meant for the script does not end it), and is reaped as soon as it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/process_monitor.h"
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

// Starts programs and answers whether they still run. Each started process gets a handle of its
// own (33 and up, never the process id) in a table; a thread of its own waits for the process and
// reaps it when it ends, and removes it from the table in the same step. So isRunning asks the
// table only: a handle whose process has ended is not running, even when another process has
// since been given the same process id.
class PosixProgramLauncher final : public ProgramLauncher, public ProcessMonitor {
  public:
    PosixProgramLauncher();
    ~PosixProgramLauncher() override;

    LaunchResult start(LaunchOperation operation, const std::string& file,
                       const std::vector<std::string>& words, ShowCommand show) override;
    bool isRunning(std::uint32_t handle) override;

  private:
    struct Table;
    std::shared_ptr<Table> table_;  // shared with the reaping threads, which may outlive this
};

}  // namespace brenvik::platform
