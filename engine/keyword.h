// Recognising words by their place in a packed keyword text.
//
// Keywords of one group are written one after the other in a single text, sharing letters where
// one ends as the next begins ("SHIFTITLE"). A word is identified by the 1-based position of its
// first occurrence in that text, so every prefix of a keyword that does not occur earlier, and
// every longer word running on into the following keywords, selects the same keyword.
#pragma once

#include <string_view>

#include "engine/text.h"

namespace brenvik::engine {

class Engine;

// A packed keyword text whose keywords' positions are found when the program compiles, so that no
// position is counted by hand: with kOperations{"LINKPOKEXECUTERMINATE"}, kOperations.at("POKE")
// is 5, and a name that does not occur in the text does not compile.
struct Keywords {
    std::string_view text;

    constexpr Keywords(std::string_view keywords) : text(keywords) {}
    constexpr operator std::string_view() const { return text; }

    // The 1-based position of the first occurrence of name, the position a lookup of name gives.
    consteval int at(std::string_view name) const {
        const std::size_t p = text.find(name);
        if (name.empty() || p == std::string_view::npos) throw "the keyword is not in the text";
        return static_cast<int>(p) + 1;
    }
};

// The 1-based position of the first occurrence of word in keywords, or 0. The word is compared as
// it is: callers upper-case it first.
int KeywordLookup(std::u32string_view word, std::string_view keywords);

// Keyword argument of a command: -1 with error 2 for an empty argument, else the position of the
// upper-cased argument in keywords (0 when absent).
int KeywordPos(Engine& engine, std::u32string_view argument, std::string_view keywords);

}  // namespace brenvik::engine
