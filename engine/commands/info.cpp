// INFO text, WARN text: the script's message boxes with the information or exclamation icon.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/message_boxes.h"
#include "engine/params.h"
#include "platform/message_box.h"

namespace brenvik::engine {

void CmdInfo(Engine& e) {
    ScriptMessageBox(e, GetParam(e), platform::kMbOk | platform::kMbIconInformation);
}

void CmdWarn(Engine& e) {
    ScriptMessageBox(e, GetParam(e), platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace brenvik::engine
