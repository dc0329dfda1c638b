// Exit statuses of the programs' own failures (sysexits.h), shared by vlt and an unattended
// veltra; a run itself ends with 0, its error code (1..22) or 254 for a stop.
#pragma once

namespace brenvik::engine {

inline constexpr int kExitUsage = 64;    // no script named, an unknown option
inline constexpr int kExitNoInput = 66;  // the script cannot be read
inline constexpr int kExitIoError = 74;  // standard output could not be written

}  // namespace brenvik::engine
