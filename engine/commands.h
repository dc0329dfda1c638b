// The commands the run loop dispatches, and the table that maps each to its handler.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/text.h"

namespace brenvik::engine {

class Engine;

// How many parameters a command reads, for a row of commands.def that does not give a number.
inline constexpr int kReadsAll = -1;      // as many as are written
inline constexpr int kReadsNothing = -2;  // none, and the rest of the line is not read at all

// One entry per row of commands.def, in its order.
enum class Command : int {
#define KEYWORDS(text)
#define COMMAND(name, id, read) k##id,
#define INSTALLED(name, id, read) k##id,
#include "engine/commands.def"
#undef INSTALLED
#undef COMMAND
#undef KEYWORDS
    kCount,
};

inline constexpr int kCommandCount = static_cast<int>(Command::kCount);

// How many parameters each command reads at most (kReadsAll, kReadsNothing): the rest of its
// line is never evaluated.
inline constexpr int kParametersRead[] = {
#define KEYWORDS(text)
#define COMMAND(name, id, read) read,
#define INSTALLED(name, id, read) read,
#include "engine/commands.def"
#undef INSTALLED
#undef COMMAND
#undef KEYWORDS
};
static_assert(std::size(kParametersRead) == kCommandCount);

constexpr int ParametersRead(Command c) {
    return kParametersRead[static_cast<int>(c)];
}

// A command reads its parameters from engine.scan with GetParam and reports through
// engine.state (errorCode, okFlag).
using CommandFn = void (*)(Engine&);

// The handlers of the commands the engine itself provides; null for those a higher layer
// installs with Engine::setCommand.
CommandFn BuiltinCommand(Command c);

// The handlers of the COMMAND rows, in engine/commands/.
#define KEYWORDS(text)
#define COMMAND(name, id, read) void Cmd##id(Engine& e);
#define INSTALLED(name, id, read)
#include "engine/commands.def"
#undef INSTALLED
#undef COMMAND
#undef KEYWORDS

// %X = value, for the variable slot of the command word (0 when it names none).
void CmdAssignment(Engine& e, int slot);
// The registry root that a name selects in "ROOTCURUSERSLOCAL" (its handle), or 0 for none.
std::uint32_t RegistryRoot(std::u32string_view name);

}  // namespace brenvik::engine
