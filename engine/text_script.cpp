#include "engine/text_script.h"

#include <algorithm>

#include "engine/for_each_line.h"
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
    ForEachLine(text, [this](std::u32string_view line) {
        const std::size_t len = std::min<std::size_t>(line.size(), kMaxText);
        starts_.push_back(static_cast<std::uint32_t>(chars_.size()));
        lengths_.push_back(static_cast<std::uint8_t>(len));
        chars_.append(line.substr(0, len));
    });
}

// The index is 0-based and must be below lineCount().
void TextScript::readLine(int i, Text& out) const {
    const auto k = static_cast<std::size_t>(i);
    out.assign(std::u32string_view(chars_.data() + starts_[k], lengths_[k]));
}

}  // namespace brenvik::engine
