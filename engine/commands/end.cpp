// END: closes the block of an IF or ELSE. Reached in the run it does nothing; the nesting scans
// of IF and ELSE find it (engine/block_index.h).
#include "engine/commands.h"

namespace brenvik::engine {

void CmdEnd(Engine&) {}

}  // namespace brenvik::engine
