// Reading a script file for vlt: a regular file of at most kScriptSizeLimit bytes. Anything else
// (a directory, a FIFO, a device such as /dev/zero, a larger file) is refused at once with the
// reason, never read without end or waited for.
#pragma once

#include <cstddef>
#include <string>

namespace brenvik::console {

// 16 MiB: far beyond any script written by hand (a line holds at most 255 characters), and
// little enough to read into memory whole.
constexpr std::size_t kScriptSizeLimit = std::size_t{16} << 20;

// The whole file at path in bytes; false and why not (a text for "cannot read script 'PATH': ").
bool ReadScriptFile(const std::string& path, std::string& bytes, std::string& why);

}  // namespace brenvik::console
