// The interpreter: the run state, the variables, the line being executed, the platform services
// it reaches the world through, and the script it reads.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/block_index.h"
#include "engine/commands.h"
#include "engine/decoded_lines.h"
#include "engine/label_index.h"
#include "engine/run_state.h"
#include "engine/script_source.h"
#include "engine/text.h"
#include "engine/vars.h"

namespace brenvik::platform {
class Accessibility;
class Clipboard;
class Clock;
class Collation;
class Cursor;
class DdeClient;
class DialogToolkit;
class EventPump;
class FileDialog;
class FileSystem;
class Hotkeys;
class InputBox;
class KeyStore;
class MessageBox;
class NumberLocale;
class ProcessMonitor;
class ProgramLauncher;
class ScreenPixels;
class Sound;
class SystemInfo;
class Timer;
class WindowSystem;
class WindowWatch;
}  // namespace brenvik::platform

namespace brenvik::engine {

// The services of the operating system the interpreter uses, set by the host (the environment,
// vlt, or a test with fakes) before the first run. The first six are always there; a null one of
// the others is a service this host lacks, and what needs it fails through OKFlag.
struct Platform {
    platform::MessageBox* messageBox = nullptr;
    platform::EventPump* events = nullptr;
    platform::Timer* timer = nullptr;
    platform::Clock* clock = nullptr;
    platform::ProcessMonitor* processes = nullptr;
    platform::NumberLocale* numberLocale = nullptr;

    platform::FileSystem* files = nullptr;
    platform::Clipboard* clipboard = nullptr;
    platform::InputBox* inputBox = nullptr;
    platform::FileDialog* fileDialog = nullptr;
    platform::ProgramLauncher* programs = nullptr;
    platform::Sound* sound = nullptr;
    platform::SystemInfo* systemInfo = nullptr;
    platform::KeyStore* keyStore = nullptr;
    platform::DdeClient* dde = nullptr;
    platform::WindowSystem* windows = nullptr;
    platform::Cursor* cursor = nullptr;          // the pointer shape over the program's windows
    platform::Collation* collation = nullptr;    // the order of sorted lists
    platform::DialogToolkit* dialogs = nullptr;  // the script's own dialog window
    platform::Accessibility* accessibility = nullptr;  // controls inside other programs' windows
    platform::WindowWatch* windowWatch = nullptr;      // news of windows coming, going, activated
    platform::Hotkeys* hotkeys = nullptr;              // global key combinations
    platform::ScreenPixels* screen = nullptr;          // the colours of the screen's pixels
};

// State that a layer above the engine keeps for each interpreter (the list slots, the dialog
// record, the file dialog's settings, the DDE conversation). Engine::layer<T>() makes it on first
// use and finds it again by its type.
class LayerState {
  public:
    virtual ~LayerState() = default;
};

std::size_t NextLayerSlot();

// Evaluates the @ call at engine.scan.scanPos (installed by the functions layer).
using FunctionEvaluatorFn = void (*)(Engine&);

// The handler of an @ function: it reads its arguments with ReadArg / ReadIntArg, in order, and
// returns the text that replaces the call.
using FunctionFn = Text (*)(Engine&);

// A handler slot for every @ function, by its number (its row in the functions layer's
// catalogue, which checks when it compiles that it has no more rows than this).
inline constexpr int kFunctionSlots = 96;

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

    // The file name of the script, as the script window's caption shows it; a fresh start takes
    // the run's Title from its name part.
    Text scriptFileName;
    // Everything after the program's own name on its command line (unattended runs).
    Text programCommandLine;

    // Higher layers install their commands, the @ evaluator and the @ function handlers here. A
    // null handler is a command or function this engine lacks.
    void setCommand(Command c, CommandFn fn) { commands_[static_cast<int>(c)] = fn; }
    CommandFn command(Command c) const { return commands_[static_cast<int>(c)]; }
    FunctionEvaluatorFn evalFunction = nullptr;
    void setFunction(int number, FunctionFn fn) {
        functions_[number] = fn;
        decoded_.forget();  // call sites keep handlers
    }
    FunctionFn function(int number) const { return functions_[number]; }

    // Reads the one parameter of the line being run by its plan (param_plan.h), or false when the
    // scan must read it (installed by the functions layer).
    bool (*planParam)(Engine&, Text&) = nullptr;

    // Scans parameters and @ calls with the plain in-place scan (plain_scan.h) instead of the fast
    // one, and finds the ends of blocks by reading the lines instead of the block index: the
    // reference the differential test compares the fast paths against.
    bool referenceScan = false;

    // Tells the user of an outcome that the language does not report, such as an INI write that
    // was refused (vlt writes it to standard error); may be empty.
    std::function<void(std::string_view)> notice;

    // Hooks of the layers that own the script dialog and the list slots.
    std::function<void()> closeDialog;
    std::function<void()> clearListSlots;
    // What a run holds on the desktop besides its dialog (global hotkeys): let go when the run
    // ends and at a fresh start.
    std::function<void()> releaseHeld;
    // What a command that suspended the run set going besides the timer (a watch of the
    // desktop's windows): the run loop calls it once, as the next pass begins, and clears it.
    std::function<void()> endWait;

    // This interpreter's state of type T (derived from LayerState, default-constructible).
    template <class T>
    T& layer() {
        static const std::size_t slot = NextLayerSlot();
        if (slot >= layers_.size()) layers_.resize(slot + 1);
        std::unique_ptr<LayerState>& p = layers_[slot];
        if (!p) p = std::make_unique<T>();
        return static_cast<T&>(*p);
    }

    // The first label line named label (already upper-cased), or -1.
    int findLabelLine(std::u32string_view label) { return labels_.find(*source_, label); }

    // The line that closes the block open at line from, or -1 (BlockIndex::blockEnd); the
    // reference scan reads the lines below instead.
    int findBlockEnd(int from, bool elseCloses) {
        return referenceScan ? ScanForBlockEnd(*source_, from, elseCloses)
                             : blocks_.blockEnd(*source_, from, elseCloses);
    }

    // Line i decoded (its text stands in scan.lineText); syncDecodedLines first, once per pass.
    void syncDecodedLines() { decoded_.sync(*source_); }
    DecodedLine& decodedLine(int i) { return decoded_.get(i, scan.lineText); }
    DecodedLine* knownDecodedLine(int i) { return decoded_.known(i); }

    // Reads the text of a line that began to run without it (LineScan::unreadLine).
    void readUnreadLine() {
        if (scan.unreadLine < 0) return;
        source_->readLine(scan.unreadLine, scan.lineText);
        scan.unreadLine = -1;
    }

  private:
    const ScriptSource* source_;
    std::array<CommandFn, kCommandCount> commands_{};
    std::array<FunctionFn, kFunctionSlots> functions_{};
    LabelIndex labels_;
    BlockIndex blocks_;
    DecodedLines decoded_;
    std::vector<std::unique_ptr<LayerState>> layers_;
};

}  // namespace brenvik::engine
