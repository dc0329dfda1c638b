// Splitting a text into lines at CR LF, LF or CR, the line ends script files use.
#pragma once

#include <cstddef>
#include <string_view>

namespace brenvik::engine {

// Calls line(view) for each line of text, without its line end; a line end at the very end of
// the text starts no further line, so "a\r\nb\n" is two lines and "" none.
template <typename Line>
void ForEachLine(std::u32string_view text, Line&& line) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && text[end] != U'\n' && text[end] != U'\r')
            ++end;
        line(text.substr(i, end - i));
        if (end + 1 < text.size() && text[end] == U'\r' && text[end + 1] == U'\n') ++end;
        i = end + 1;
    }
}

}  // namespace brenvik::engine
