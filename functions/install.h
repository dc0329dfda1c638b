// Connects the function layer to an engine: the @ evaluator and the commands this layer owns.
#pragma once

namespace brenvik::engine {
class Engine;
}

namespace brenvik::functions {

// The @ evaluator and this layer's function handlers; the other layers install theirs after it.
void Install(engine::Engine& e);

}  // namespace brenvik::functions
