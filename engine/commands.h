// The commands the run loop dispatches, and the table that maps each to its handler.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text.h"

namespace brenvik::engine {

class Engine;

// One entry per command of the dispatch table. ORDER COMMANDS: the run loop's keyword groups
// name these.
enum class Command : int {
    kBeep,
    kChd,
    kClipboard,
    kCopy,
    kDel,
    kDialog,
    kElse,
    kEnd,
    kDde,
    kExit,
    kGosub,
    kGoto,
    kIf,
    kInfo,
    kIniFile,
    kHotkey,
    kList,
    kMkd,
    kPrint,
    kRegistry,
    kRem,
    kRepeat,
    kRun,
    kRunH,
    kRunM,
    kRunZ,
    kPlay,
    kShift,
    kTitle,
    kUntil,
    kWait,
    kWindow,
    kWarn,
    kCount,
};

inline constexpr int kCommandCount = static_cast<int>(Command::kCount);

// A command reads its parameters from engine.scan with GetParam and reports through
// engine.state (errorCode, okFlag).
using CommandFn = void (*)(Engine&);

// The handlers of the commands the engine itself provides; null for those a higher layer
// installs with Engine::setCommand.
CommandFn BuiltinCommand(Command c);

// Handlers of the engine's own commands, one file each.
void CmdNothing(Engine& e);  // REM and END
void CmdInfo(Engine& e);
void CmdWarn(Engine& e);
void CmdTitle(Engine& e);
void CmdShift(Engine& e);
// %X = value, for the variable slot of the command word (0 when it names none).
void CmdAssignment(Engine& e, int slot);
void CmdIf(Engine& e);
void CmdElse(Engine& e);
void CmdGoto(Engine& e);
void CmdGosub(Engine& e);
void CmdExit(Engine& e);
void CmdRepeat(Engine& e);
void CmdUntil(Engine& e);
void CmdWait(Engine& e);
// RUN family and PRINT (run.cpp), PLAY, BEEP, CLIPBOARD.
void CmdRun(Engine& e);
void CmdRunH(Engine& e);
void CmdRunM(Engine& e);
void CmdRunZ(Engine& e);
void CmdPrint(Engine& e);
void CmdPlay(Engine& e);
void CmdBeep(Engine& e);
void CmdClipboard(Engine& e);
void CmdChd(Engine& e);
void CmdMkd(Engine& e);
void CmdDel(Engine& e);
void CmdCopy(Engine& e);
// INIFILE, REGISTRY and DDE (inifile.cpp, registry.cpp, dde.cpp).
void CmdIniFile(Engine& e);
void CmdRegistry(Engine& e);
void CmdDde(Engine& e);
// The registry root that a name selects in "ROOTCURUSERSLOCAL" (its handle), or 0 for none.
std::uint32_t RegistryRoot(std::u32string_view name);
// The text as a zero-terminated buffer of max characters keeps it: up to the first character 0.
Text BufferText(const Text& text, int max);

// How the nesting scans of IF and ELSE see a line.
enum class LineClass { kOther, kIf, kElse, kEnd };
LineClass ClassifyLine(const Text& line);

}  // namespace brenvik::engine
