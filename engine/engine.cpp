/*
 * Numbers layer types process-wide, so a type has one slot in every Engine, and fills a new
 * Engine's command table with the built-in handlers.
 */
#include "engine/engine.h"

#include <atomic>

namespace brenvik::engine {

std::size_t NextLayerSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::Engine(const Platform& platform, const ScriptSource& source)
    : platform(platform), source_(&source) {
    for (int i = 0; i < kCommandCount; ++i)
        commands_[i] = BuiltinCommand(static_cast<Command>(i));
}

}  // namespace brenvik::engine
