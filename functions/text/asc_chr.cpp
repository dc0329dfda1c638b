// @ASC(text): the code of the text's first character. @CHR(n): the character of code n's low
// 8 bits.
#include "engine/engine.h"
#include "engine/key_codes.h"
#include "functions/families.h"

namespace brenvik::functions {

// A key character (of @KEY and the modifier functions) gives its key code 228..255, any other
// character above 255 its full code point; the empty text gives 0.
Text FnAsc(Engine& e) {
    Text scratch;
    const std::u32string_view arg = ReadArgView(e, scratch);
    if (arg.empty()) return engine::IntToText(0);
    const char32_t c = arg[0];
    return engine::IntToText(engine::IsKeyChar(c) ? engine::KeyCodeOf(c)
                                                  : static_cast<std::int32_t>(c));
}

// A text that is not a number reads as -32767 and gives code 1, with okFlag left false.
Text FnChr(Engine& e) {
    const std::int32_t n = ReadIntArg(e);
    Text t;
    t.push_back(static_cast<char32_t>(static_cast<std::uint32_t>(n) & 0xFFu));
    return t;
}

}  // namespace brenvik::functions
