// The text files of LOADFILE and SAVEFILE: one item per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brenvik::desktop {

// The lines of a file's characters: a line ends at CR LF, CR or LF, character 26 ends the whole
// text, and a last line without an end counts when it is not empty. Each line is cut to 255
// characters; the views point into text.
std::vector<std::u32string_view> SplitListLines(std::u32string_view text);

// The items as a file's bytes: UTF-8, every line ended by CR LF.
std::string JoinListLines(const std::vector<std::u32string_view>& items);

}  // namespace brenvik::desktop
