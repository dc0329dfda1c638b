// REM anything: a comment. Nothing of the line after the word is read, so an unbalanced quote or
// an unknown @ name in it is no error.
#include "engine/commands.h"

namespace brenvik::engine {

void CmdRem(Engine&) {}

}  // namespace brenvik::engine
