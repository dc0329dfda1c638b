/*
 * Hands out increasing revision numbers from one atomic counter, starting at 1.
 */
#include "engine/script_source.h"

#include <atomic>

namespace brenvik::engine {

std::uint64_t NextScriptRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace brenvik::engine
