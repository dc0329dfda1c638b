// The order of sorted lists: texts compared without regard to the case of letters.
#pragma once

#include <string_view>

namespace brenvik::desktop {

// A character with the case of the letters of the ANSI character set folded to lower case: A..Z,
// the Latin-1 letters and the four pairs of Windows-1252 (Š, Œ, Ž, Ÿ). Every other character
// stands for itself.
char32_t FoldCase(char32_t c);

// Negative, zero or positive as a sorts before, with or after b: character by character after
// FoldCase, by code point, a text before every longer text it begins. Texts that compare equal
// count as the same item of a sorted list.
int CompareListTexts(std::u32string_view a, std::u32string_view b);

}  // namespace brenvik::desktop
