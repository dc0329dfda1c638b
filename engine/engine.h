// The interpreter: the run state, the variables, the line being executed, the platform services
// it reaches the world through, and the script it reads.
#pragma once

#include <array>
#include <functional>

#include "engine/commands.h"
#include "engine/decoded_lines.h"
#include "engine/label_index.h"
#include "engine/run_state.h"
#include "engine/script_source.h"
#include "engine/text.h"
#include "engine/vars.h"

namespace brenvik::platform {
class Clock;
class EventPump;
class MessageBox;
class NumberLocale;
class ProcessMonitor;
class Timer;
}  // namespace brenvik::platform

namespace brenvik::engine {

// The services of the operating system the interpreter uses. Every pointer is set by the host
// (the environment, vlt, or a test with fakes) before the first run.
struct Platform {
    platform::MessageBox* messageBox = nullptr;
    platform::EventPump* events = nullptr;
    platform::Timer* timer = nullptr;
    platform::Clock* clock = nullptr;
    platform::ProcessMonitor* processes = nullptr;
    platform::NumberLocale* numberLocale = nullptr;
};

// Evaluates the @ call at engine.scan.scanPos (installed by the functions layer).
using FunctionEvaluatorFn = void (*)(Engine&);

class Engine {
  public:
    Engine(const Platform& platform, const ScriptSource& source);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    RunState state;
    Vars vars;
    LineScan scan;
    Platform platform;

    const ScriptSource& source() const { return *source_; }
    void setSource(const ScriptSource& source) { source_ = &source; }

    // The file name of the script, as the script window's caption shows it; a fresh start takes
    // the run's Title from its name part.
    Text scriptFileName;
    // Everything after the program's own name on its command line (unattended runs).
    Text programCommandLine;

    // Higher layers install their commands and the @ evaluator here.
    void setCommand(Command c, CommandFn fn) { commands_[static_cast<int>(c)] = fn; }
    CommandFn command(Command c) const { return commands_[static_cast<int>(c)]; }
    FunctionEvaluatorFn evalFunction = nullptr;

    // Hooks of the layers that own the script dialog and the list slots.
    std::function<void()> closeDialog;
    std::function<void()> clearListSlots;

    // The first label line named label (already upper-cased), or -1.
    int findLabelLine(std::u32string_view label) { return labels_.find(*source_, label); }

    // Line i decoded (its text stands in scan.lineText); syncDecodedLines first, once per pass.
    void syncDecodedLines() { decoded_.sync(*source_); }
    DecodedLine& decodedLine(int i) { return decoded_.get(i, scan.lineText); }

  private:
    const ScriptSource* source_;
    std::array<CommandFn, kCommandCount> commands_{};
    LabelIndex labels_;
    DecodedLines decoded_;
};

}  // namespace brenvik::engine
