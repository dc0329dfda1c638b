// The known name closest to a word that names nothing, for "did you mean ...?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brenvik::check {

// The name of names nearest to word (both upper case): the fewest single-character edits, where
// a name that begins the word, or that the word begins, counts as one edit away. Empty when
// nothing is near enough: one edit for words of up to four characters, two up to eight, three
// beyond.
std::string NearestName(std::string_view word, const std::vector<std::string_view>& names);

// Every command word and every function name (without "@") in full, from the engine's tables.
const std::vector<std::string_view>& CommandNames();
const std::vector<std::string_view>& FunctionNames();

}  // namespace brenvik::check
