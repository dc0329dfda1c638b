/*
 * Splits a script into lines stored back to back in one string, with parallel arrays giving each
 * line's start and length. setText rebuilds all three together and takes a new revision; readLine
 * copies a line out.
 */
#include "engine/text_script.h"

#include <algorithm>

#include "engine/text_codec.h"

namespace brenvik::engine {

TextScript TextScript::FromBytes(std::string_view bytes) {
    TextScript script;
    script.setText(DecodeFile(bytes));
    return script;
}

void TextScript::setText(std::u32string_view text) {
    chars_.clear();
    starts_.clear();
    lengths_.clear();
    revision_ = NextScriptRevision();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && text[end] != U'\n' && text[end] != U'\r')
            ++end;
        // The cap also lets the length fit its 8-bit entry; characters past it are not stored.
        const std::size_t len = std::min<std::size_t>(end - i, kMaxText);
        starts_.push_back(static_cast<std::uint32_t>(chars_.size()));
        lengths_.push_back(static_cast<std::uint8_t>(len));
        chars_.append(text.substr(i, len));
        // Steps over the CR so that CR LF counts as one break, not two.
        if (end < text.size() && text[end] == U'\r' && end + 1 < text.size() &&
            text[end + 1] == U'\n') {
            ++end;
        }
        i = end + 1;
    }
}

// The index is 0-based and must be below lineCount().
void TextScript::readLine(int i, Text& out) const {
    const auto k = static_cast<std::size_t>(i);
    out.assign(std::u32string_view(chars_.data() + starts_[k], lengths_[k]));
}

}  // namespace brenvik::engine
