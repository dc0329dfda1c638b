// Connects the desktop layer to an engine: its commands, its @ functions and its per-run state.
#pragma once

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

// After functions::Install.
void Install(engine::Engine& e);

}  // namespace brenvik::desktop
