// The handlers of the commands that the engine provides itself: the COMMAND rows of commands.def.
#include "engine/commands.h"

namespace brenvik::engine {
namespace {

constexpr CommandFn kBuiltin[] = {
#define KEYWORDS(text)
#define COMMAND(name, id, read) Cmd##id,
#define INSTALLED(name, id, read) nullptr,
#include "engine/commands.def"
#undef INSTALLED
#undef COMMAND
#undef KEYWORDS
};
static_assert(std::size(kBuiltin) == kCommandCount);

}  // namespace

CommandFn BuiltinCommand(Command c) {
    return kBuiltin[static_cast<int>(c)];
}

}  // namespace brenvik::engine
