/*
 * Sends UTF-8 text to the platform's message box; the script's variant also records its outcome in
 * the run state.
 */
#include "engine/message_boxes.h"

#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "platform/message_box.h"

namespace brenvik::engine {

void ShowWarning(Engine& e, std::string_view text) {
    e.platform.messageBox->show(text, kProductName, platform::kMbOk | platform::kMbIconExclamation);
}

int ScriptMessageBox(Engine& e, const Text& text, int style) {
    // An empty text returns before the answer is stored, so okFlag keeps its earlier value.
    if (!RequireParam(e, text.view())) return 0;
    const int answer = e.platform.messageBox->show(EncodeUtf8(text.view()),
                                                   EncodeUtf8(e.state.title.view()), style);
    e.state.okFlag = answer == platform::kIdOk || answer == platform::kIdYes;
    return answer;
}

}  // namespace brenvik::engine
