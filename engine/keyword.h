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

// The 1-based position of the first occurrence of word in keywords, or 0. The word is compared as
// it is: callers upper-case it first.
int KeywordLookup(std::u32string_view word, std::string_view keywords);

// Keyword argument of a command: -1 with error 2 for an empty argument, else the position of the
// upper-cased argument in keywords (0 when absent).
int KeywordPos(Engine& engine, std::u32string_view argument, std::string_view keywords);

}  // namespace brenvik::engine
