#include "ide/watch_rows.h"

#include "engine/text_codec.h"
#include "engine/vars.h"

namespace brenvik::ide {

WatchRows ShowVariables(const engine::Vars& vars, bool okFlag) {
    WatchRows rows;
    std::size_t r = 0;
    // Slots 1..35 are %1..%9 and then %A..%Z.
    for (int slot = 1; slot <= engine::kVarCount; ++slot) {
        if (!vars.isSet(slot)) continue;
        // Names are "%" and one ASCII character.
        rows[r].name = {'%', static_cast<char>(engine::VarName(slot))};
        rows[r].value = engine::EncodeUtf8(vars.get(slot).view());
        ++r;
    }
    rows[r] = {"OK", okFlag ? "True" : "False"};
    return rows;
}

}  // namespace brenvik::ide
