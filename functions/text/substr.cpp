// @SUBSTR(text,from,to): the characters from position from through position to.
#include <algorithm>

#include "engine/engine.h"
#include "engine/error_codes.h"
#include "functions/families.h"

namespace brenvik::functions {

// A from below 1 starts at the first character without shortening the count (0..2 is three
// characters). A from above to, a from of 255 or more or a to of 256 or more leave the text whole.
// A from or to that is not a number is error 13; the arguments after it are not read and the
// call gives the whole text.
Text FnSubstr(Engine& e) {
    Text scratch;
    const std::u32string_view text = ReadArgView(e, scratch);
    const std::int32_t from = ReadIntArg(e);
    if (!e.state.okFlag) {
        e.state.errorCode = engine::kInvalidFunctionArgument;
        return Text(text);
    }
    const std::int32_t to = ReadIntArg(e);
    if (!e.state.okFlag) {
        e.state.errorCode = engine::kInvalidFunctionArgument;
        return Text(text);
    }
    if (from > to || from >= 255 || to >= 256) return Text(text);
    const std::int64_t count = std::int64_t{to} - from + 1;
    const int start = std::max<std::int32_t>(from, 1);
    if (static_cast<std::size_t>(start - 1) >= text.size()) return {};
    return Text(
        text.substr(static_cast<std::size_t>(start - 1),
                    static_cast<std::size_t>(std::min<std::int64_t>(count, engine::kMaxText))));
}

}  // namespace brenvik::functions
