// @ASK(question): a Yes/No box, "1" for Yes. @QUERY(question): an OK/Cancel box, "1" for OK.
// Both with the question icon and the run's Title as caption; okFlag tells the answer. An empty
// question is error 2 and shows no box.
#include "engine/engine.h"
#include "engine/message_boxes.h"
#include "functions/families.h"
#include "platform/message_box.h"

namespace brenvik::functions {
namespace {

Text Ask(Engine& e, int buttons) {
    const Text question = ReadArg(e);
    if (engine::ScriptMessageBox(e, question, platform::kMbIconQuestion | buttons) == 0) return {};
    return Truth(e.state.okFlag);
}

}  // namespace

Text FnAsk(Engine& e) {
    return Ask(e, platform::kMbYesNo);
}

Text FnQuery(Engine& e) {
    return Ask(e, platform::kMbOkCancel);
}

}  // namespace brenvik::functions
