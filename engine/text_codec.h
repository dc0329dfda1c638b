// Conversion between the language's texts and the bytes outside the program.
//
// Everything that crosses the program's boundary (script files, lists, INI files, file names,
// titles, the environment) is UTF-8. In the contents of a file, bytes that are not valid UTF-8
// are taken as Windows-1252, the encoding of old scripts and lists. In a name (a file name, the
// current directory, an argument, an environment variable) each byte that is not part of valid
// UTF-8 becomes a character of its own (U+DC80..U+DCFF) that EncodeUtf8 turns back into the
// byte, so that a name such as the Latin-1 "caf\xE9" stays apart from the UTF-8 "café" and
// names its own file.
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

// The characters of a name: valid UTF-8 as it is, every other byte escaped (see above).
std::u32string DecodeName(std::string_view bytes);

// UTF-8 bytes of the characters; an escaped byte is written as the byte it stands for.
std::string EncodeUtf8(std::u32string_view text);

// Bytes from outside as UTF-8: kept when they are UTF-8, else read as Windows-1252 as a whole.
std::string AsUtf8(std::string bytes);

// A text of the first 255 characters of a UTF-8 string that comes from outside, decoded as a
// name (DecodeName).
Text TextFromUtf8(std::string_view bytes);

}  // namespace brenvik::engine
