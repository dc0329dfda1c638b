// The text of an INI file with the profile semantics: "[section]" lines open sections, "key=value"
// lines hold values; section and key names match without regard to case, around blanks, and the
// first match wins. Writing one value keeps every other byte of the file as it was.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::engine {

// The value of key in section (UTF-8), blanks around it removed; false when either is missing.
bool IniRead(std::string_view contents, std::string_view section, std::string_view key,
             std::string& value);

// Why section, key and value cannot be written so that they read back as themselves and leave
// the rest of the file's structure as it was; empty when they can. Refused: a line break (CR or
// LF) in any of them, "]" in the section, an empty key (blanks around it do not count), and a
// key that holds "=" or begins with ";", "#" or "[".
std::string_view IniWriteRefusal(std::string_view section, std::string_view key,
                                 std::string_view value);

// contents with key in section set to value: the first such line replaced, else a line added at
// the end of the section's first occurrence, else the section added at the end of the file.
std::string IniWrite(std::string_view contents, std::string_view section, std::string_view key,
                     std::string_view value);

}  // namespace brenvik::engine
