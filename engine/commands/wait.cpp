// WAIT item, ...: suspends the run. Each item is EVENT (or a prefix of it), which waits for an
// event of the script's dialog or a press of one of its hotkeys, or a number of seconds from 1 to
// 60 (anything else waits one second); the last number sets the timer.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/keyword.h"
#include "engine/params.h"
#include "engine/text.h"
#include "platform/timer.h"

namespace brenvik::engine {
namespace {

// Longest item WAIT looks at; the rest of a parameter is ignored.
constexpr int kMaxWaitItem = 15;

Text NextItem(Engine& e) {
    Text item = GetParam(e);
    item.truncate(kMaxWaitItem);
    return item;
}

}  // namespace

void CmdWait(Engine& e) {
    Text item = NextItem(e);
    do {
        if (KeywordPos(e, item.view(), "EVENT") == 1) {
            e.state.eventWait = e.state.dialogOpen || e.state.hotkeysHeld;
        } else {
            std::int32_t seconds = 0;
            const bool number = ParseIntegerText(item.view(), seconds);
            const bool inRange = number && seconds >= 1 && seconds <= 60;
            e.platform.timer->arm(inRange ? seconds * 1000 : 1000);
        }
        item = NextItem(e);
    } while (!item.empty());
    e.state.waiting = true;
}

}  // namespace brenvik::engine
