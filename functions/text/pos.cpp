// @POS(part,text): the 1-based position of part's first occurrence in text, case sensitive;
// 0 when part is empty or does not occur.
#include "functions/families.h"

namespace brenvik::functions {

Text FnPos(Engine& e) {
    const Text part = ReadArg(e);
    const Text text = ReadArg(e);
    if (part.empty()) return engine::IntToText(0);
    const std::size_t at = text.view().find(part.view());
    return engine::IntToText(at == std::u32string_view::npos ? 0 : static_cast<int>(at) + 1);
}

}  // namespace brenvik::functions
