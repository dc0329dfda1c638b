// Conversion between the language's texts and the bytes outside the program.
//
// Everything that crosses the program's boundary (script files, lists, INI files, file names,
// titles, the environment) is UTF-8. Bytes that are not valid UTF-8 are taken as Windows-1252, the
// encoding of old scripts and lists.
#pragma once

#include <string>
#include <string_view>

#include "engine/text.h"

namespace brenvik::engine {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The characters of bytes: UTF-8 when the whole input is valid UTF-8, else Windows-1252.
std::u32string DecodeExternal(std::string_view bytes);

// The characters of bytes read as Windows-1252 (the five unassigned codes map to themselves).
std::u32string DecodeWindows1252(std::string_view bytes);

// The characters of a whole file's bytes: as DecodeExternal, without the byte-order mark that
// some editors put in front of UTF-8 files.
std::u32string DecodeFile(std::string_view bytes);

// UTF-8 bytes of the characters.
std::string EncodeUtf8(std::u32string_view text);

// Bytes from outside as UTF-8: kept when they are UTF-8, else read as Windows-1252 as a whole.
std::string AsUtf8(std::string bytes);

// A text of the first 255 characters of a UTF-8 string (for texts that come from outside).
Text TextFromUtf8(std::string_view bytes);

}  // namespace brenvik::engine
