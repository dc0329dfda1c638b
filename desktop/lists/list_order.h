// The order of sorted lists: the platform's collation, which ignores the case of letters.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::platform {
class Collation;
}

namespace brenvik::desktop {

// A character with the case of the letters of the ANSI character set folded to lower case: A..Z,
// the Latin-1 letters and the four pairs of Windows-1252 (Š, Œ, Ž, Ÿ). Every other character
// stands for itself. (The match of file names against DOS patterns.)
char32_t FoldCase(char32_t c);

// The sort key of a text (its first 255 characters) in key, replacing what it held: keys compare
// as byte strings (as std::string compares them) in the order of the texts. From collation, or
// without one (a host that has none) from the code points with the ANSI letters' case folded.
void ListSortKey(const platform::Collation* collation, std::u32string_view text, std::string& key);

// Negative, zero or positive as a sorts before, with or after b. Texts that compare equal count
// as the same item of a sorted list.
int CompareListTexts(const platform::Collation* collation, std::u32string_view a,
                     std::u32string_view b);

}  // namespace brenvik::desktop
