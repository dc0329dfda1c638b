// vlt --check SCRIPT...: the script check, one line per finding, without running anything.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace brenvik::console {

// Checks each script and prints "FILE:LINE:COLUMN: error|warning: MESSAGE" to out. Returns 0
// when nothing was found, 1 for warnings only, 2 when there were errors, 66 when a script cannot
// be read (the others are still checked) and 64 without scripts.
// read gives a file's bytes, or false and why not.
using ReadScript =
    std::function<bool(const std::string& path, std::string& bytes, std::string& why)>;
int RunCheck(const std::vector<std::string>& paths, const ReadScript& read, std::FILE* out,
             std::FILE* err);

}  // namespace brenvik::console
