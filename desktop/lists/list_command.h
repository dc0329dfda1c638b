// LIST reference, sub-command, parameters: creates, fills, walks, loads and saves lists.
#pragma once

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

void CmdList(engine::Engine& e);

}  // namespace brenvik::desktop
