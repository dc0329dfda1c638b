#include "desktop/lists/list_file.h"

#include "engine/text.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {

std::vector<std::u32string_view> SplitListLines(std::u32string_view text) {
    const std::size_t eof = text.find(char32_t{26});
    if (eof != std::u32string_view::npos) text = text.substr(0, eof);
    std::vector<std::u32string_view> lines;
    std::size_t start = 0;
    const auto take = [&](std::size_t end) {
        lines.push_back(text.substr(start, std::min<std::size_t>(end - start, engine::kMaxText)));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c != U'\r' && c != U'\n') continue;
        take(i);
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) take(text.size());
    return lines;
}

std::string JoinListLines(const std::vector<std::u32string_view>& items) {
    std::string bytes;
    for (std::u32string_view item : items) {
        bytes += engine::EncodeUtf8(item);
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace brenvik::desktop
