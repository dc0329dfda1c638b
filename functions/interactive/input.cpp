// @INPUT(prompt, default): an input box with the run's Title as caption, the prompt (cut to 63
// characters) and the default text in its field. OK gives the field's text, Cancel the default
// unchanged; okFlag tells which. An empty prompt is error 11 and the default is not read.
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/text_codec.h"
#include "functions/families.h"
#include "platform/input_box.h"

namespace brenvik::functions {
namespace {

constexpr int kMaxPrompt = 63;

}  // namespace

// A host without an input box answers as Cancel.
Text FnInput(Engine& e) {
    Text prompt = ReadArg(e);
    prompt.truncate(kMaxPrompt);
    if (prompt.empty()) {
        e.state.errorCode = engine::kMissingFunctionArguments;
        return {};
    }
    const Text defaultText = ReadArg(e);
    std::string field = engine::EncodeUtf8(defaultText.view());
    const bool ok = e.platform.inputBox != nullptr &&
                    e.platform.inputBox->ask(engine::EncodeUtf8(e.state.title.view()),
                                             engine::EncodeUtf8(prompt.view()), field);
    e.state.okFlag = ok;
    return ok ? engine::TextFromUtf8(field) : defaultText;
}

}  // namespace brenvik::functions
