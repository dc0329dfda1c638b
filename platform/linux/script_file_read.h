// Reading a script file: a regular file of at most a given size. Anything else (a directory, a
// FIFO, a device such as /dev/zero, a larger file) is refused at once with the reason, never read
// without end or waited for. vlt and veltra's unattended runs read the scripts they run so, with
// kScriptSizeLimit; the environment's editor with a limit of its own.
#pragma once

#include <cstddef>
#include <string>

namespace brenvik::platform {

// 16 MiB: far beyond any script written by hand (a line holds at most 255 characters), and
// little enough to read into memory whole.
constexpr std::size_t kScriptSizeLimit = std::size_t{16} << 20;

// The whole file at path in bytes, if it is a regular file of at most limit bytes; false and why
// not: the system's reason ("No such file or directory", "Is a directory"), "not a regular file",
// or "larger than N MiB, the most a script may have" (N being limit in MiB, rounded down).
bool ReadScriptFile(const std::string& path, std::size_t limit, std::string& bytes,
                    std::string& why);

}  // namespace brenvik::platform
