// A program launcher for tests, with the process table behind it: it records every start, knows
// the programs it can start and how long each runs in virtual time, and answers
// ProcessMonitor::isRunning for the processes it started.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/virtual_time.h"
#include "platform/process_monitor.h"
#include "platform/program_launcher.h"

namespace brenvik::platform {

class FakeProgramLauncher final : public ProgramLauncher, public ProcessMonitor {
  public:
    struct Started {
        LaunchOperation operation;
        std::string file;
        std::vector<std::string> words;
        ShowCommand show;
        std::uint32_t handle;
    };

    // Until a test says which programs exist, every file starts and ends at once.
    explicit FakeProgramLauncher(const FakeClock& clock) : clock_(clock) {}

    // A program that can be started and runs for runsMs of virtual time; once any is added, only
    // the added ones start. A negative runsMs runs until end() is called.
    void add(const std::string& file, std::int64_t runsMs) { programs_[file] = runsMs; }
    // Ends a process at once.
    void end(std::uint32_t handle) { endsAtMs_[handle] = clock_.nowMs; }

    LaunchResult start(LaunchOperation operation, const std::string& file,
                       const std::vector<std::string>& words, ShowCommand show) override {
        std::int64_t runsMs = 0;
        if (!programs_.empty()) {
            auto it = programs_.find(file);
            if (it == programs_.end()) return {false, 0, 0, LaunchError::kNotFound};
            runsMs = it->second;
        }
        const std::uint32_t handle = nextHandle_++;
        endsAtMs_[handle] = runsMs < 0 ? INT64_MAX : clock_.nowMs + runsMs;
        started.push_back({operation, file, words, show, handle});
        reportStarted(handle, show);
        return {true, handle, handle, LaunchError::kNone};
    }

    bool isRunning(std::uint32_t handle) override {
        ++pollCount;
        auto it = endsAtMs_.find(handle);
        return it != endsAtMs_.end() && clock_.nowMs < it->second;
    }

    // One line per start, for comparing with a script's expectations:
    // "open 5 prog | a | b c" (operation, show command, file, then each word after " | ").
    static std::string Describe(const Started& s) {
        std::string line = s.operation == LaunchOperation::kPrint ? "print " : "open ";
        line += std::to_string(static_cast<int>(s.show)) + " " + s.file;
        for (const std::string& w : s.words)
            line += " | " + w;
        return line;
    }

    std::vector<Started> started;
    int pollCount = 0;

  private:
    const FakeClock& clock_;
    std::map<std::string, std::int64_t> programs_;
    std::map<std::uint32_t, std::int64_t> endsAtMs_;
    std::uint32_t nextHandle_ = 1000;
};

}  // namespace brenvik::platform
