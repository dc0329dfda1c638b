#include "engine/engine.h"

namespace brenvik::engine {

Engine::Engine(const Platform& platform, const ScriptSource& source)
    : platform(platform), source_(&source) {
    for (int i = 0; i < kCommandCount; ++i) commands_[i] = BuiltinCommand(static_cast<Command>(i));
}

}  // namespace brenvik::engine
