// vlt, the console runner: runs one script unattended in a terminal.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/exit_status.h"

namespace brenvik::console {

using engine::kExitIoError;
using engine::kExitNoInput;
using engine::kExitUsage;

// Runs vlt with its arguments (without the program name) and returns the exit status.
int RunVlt(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace brenvik::console
