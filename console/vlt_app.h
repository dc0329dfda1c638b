// vlt, the console runner: runs one script unattended in a terminal.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace brenvik::console {

// Exit statuses of vlt's own failures (sysexits.h); the language's error codes are 1..22 and
// 254 for a stop.
inline constexpr int kExitUsage = 64;
inline constexpr int kExitNoInput = 66;
inline constexpr int kExitIoError = 74;  // standard output could not be written

// The program's command line as the language sees it: the arguments joined by single blanks,
// an argument that holds a blank or is empty enclosed in double quotes.
std::string JoinCommandLine(const std::vector<std::string>& args);

// Runs vlt with its arguments (without the program name) and returns the exit status.
int RunVlt(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace brenvik::console
