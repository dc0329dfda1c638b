// The order of texts in sorted lists: a collation that ignores the case of letters.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::platform {

class Collation {
  public:
    virtual ~Collation() = default;
    // The sort key of text in key, replacing what it held. Keys compare as byte strings (as
    // std::string compares them: byte by byte without sign, a key before every longer key it
    // begins) in the order of the texts; texts with equal keys are equal.
    virtual void sortKey(std::u32string_view text, std::string& key) const = 0;
};

// The order where no collation is to be had: the code points, each a 3-byte big-endian number,
// after the letters of the ANSI character set (A..Z, the Latin-1 letters) are folded to lower
// case.
inline void CodePointSortKey(std::u32string_view text, std::string& key) {
    key.clear();
    for (char32_t c : text) {
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 32;
        key.push_back(static_cast<char>((c >> 16) & 0xFF));
        key.push_back(static_cast<char>((c >> 8) & 0xFF));
        key.push_back(static_cast<char>(c & 0xFF));
    }
}

}  // namespace brenvik::platform
