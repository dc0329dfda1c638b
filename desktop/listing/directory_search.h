// The DOS directory search over Linux directories: a pattern of a directory and a name with the
// wildcards * and ?, and the attribute mask that lets hidden, system and directory entries in.
#pragma once

#include <functional>
#include <string_view>

#include "platform/file_system.h"

namespace brenvik::desktop {

// Whether name matches the DOS pattern without regard to case (FoldCase): "?" is one character,
// "*" any run of characters; a pattern ending in ".*" also matches the name without that ending,
// so "*.*" matches every name and "README.*" matches "README".
bool WildcardMatch(std::u32string_view pattern, std::u32string_view name);

// Calls visit for every entry that a search for pattern (UTF-8, as a script writes it: "\" or "/"
// between directories, a drive letter through the drive map) finds with the attribute mask, in the
// directory's own order, until visit returns false. The directory part is found as an existing
// name is; a name without wildcards that exists as written is the one entry found. Nothing is
// found for a missing directory or an unmapped drive.
void SearchDirectory(platform::FileSystem& fs, std::string_view pattern, unsigned mask,
                     const std::function<bool(const platform::DirectoryEntry&, unsigned)>& visit);

}  // namespace brenvik::desktop
