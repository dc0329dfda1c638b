// Connects the function layer to an engine: the @ evaluator and the commands this layer owns.
#pragma once

namespace brenvik::engine {
class Engine;
}

namespace brenvik::functions {

void Install(engine::Engine& e);

}  // namespace brenvik::functions
