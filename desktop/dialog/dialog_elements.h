// The pieces of WINDOW CREATEDLG's definition: one element at a time into the dialog record.
#pragma once

#include <cstdint>

#include "desktop/dialog/dialog_record.h"

namespace brenvik::desktop {

// Removes and returns the text of args up to the next ";" (or its end), and that ";". Blanks
// stay part of the piece; a missing piece is empty.
Text NextPiece(Text& args);

// NextPiece cut to 15 characters, as a number: fallback for an empty piece or one that is not a
// whole number.
std::int32_t NextNumber(Text& args, std::int32_t fallback);

// keyword: the text before the first "(", upper-cased and cut to 8 characters (blanks kept);
// args: from after it to before the next ")" or the end, cut to 127 characters.
void SplitElement(const Text& element, Text& keyword, Text& args);

// Adds one element to the dialog being defined; false when its keyword is unknown. Errors 14,
// 20 and 21 are set here.
bool AddElement(Engine& e, DialogRecord& d, const Text& element);

}  // namespace brenvik::desktop
