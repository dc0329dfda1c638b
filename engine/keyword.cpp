/*
 * Finds a word in a packed keyword text by plain substring search, giving a 1-based position so
 * that 0 can mean absent.
 */
#include "engine/keyword.h"

#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::engine {

int KeywordLookup(std::u32string_view word, std::string_view keywords) {
    const std::size_t n = word.size();
    if (n == 0 || n > keywords.size()) return 0;
    const char32_t first = word[0];
    // Scanning from the left makes the earliest occurrence win: in "SHIFTITLE" both "T" and
    // "TITLE" match from start 4 and give 5.
    for (std::size_t start = 0; start + n <= keywords.size(); ++start) {
        if (static_cast<unsigned char>(keywords[start]) != first) continue;
        std::size_t k = 1;
        while (k < n && static_cast<unsigned char>(keywords[start + k]) == word[k])
            ++k;
        if (k == n) return static_cast<int>(start) + 1;
    }
    return 0;
}

int KeywordPos(Engine& engine, std::u32string_view argument, std::string_view keywords) {
    if (!RequireParam(engine, argument)) return -1;
    Text upper(argument);
    upper.upper();
    return KeywordLookup(upper.view(), keywords);
}

}  // namespace brenvik::engine
