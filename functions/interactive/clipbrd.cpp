// @CLIPBRD(any): the clipboard's text, cut to 255 characters; empty when the clipboard holds no
// text or the host has no clipboard. The argument is evaluated and its value ignored; okFlag is
// left alone.
#include <string>

#include "engine/engine.h"
#include "engine/text_codec.h"
#include "functions/families.h"
#include "platform/clipboard.h"

namespace brenvik::functions {

Text FnClipbrd(Engine& e) {
    ReadArg(e);
    std::string text;
    if (e.platform.clipboard == nullptr || !e.platform.clipboard->readText(text)) return {};
    return engine::TextFromUtf8(text);
}

}  // namespace brenvik::functions
