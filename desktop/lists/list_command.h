// LIST reference, sub-command, parameters: creates, fills, walks, loads and saves lists.
#pragma once

#include <string_view>

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

// The LIST sub-commands' packed keyword text: a sub-command is known by the first place of its
// word in it ("CO" is CONTROLS, "C" CREATE).
inline constexpr std::string_view kListSubCommandText =
    "CREATECLOSEEKASSIGNLOADFILELISTDROPFILESAVEFILEPUTADDELETECLEARCONTROLS";

void CmdList(engine::Engine& e);

}  // namespace brenvik::desktop
