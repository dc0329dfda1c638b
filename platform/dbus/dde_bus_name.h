// The D-Bus names of DDE conversations. A server of DDE conversations owns a well-known bus name
// and exports the interface org.brenvik.Dde1 at the object path /org/brenvik/Dde.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::platform {

inline constexpr const char* kDdeObjectPath = "/org/brenvik/Dde";
inline constexpr const char* kDdeInterface = "org.brenvik.Dde1";
// What every service that is not a bus name of its own is put under.
inline constexpr std::string_view kDdeNamePrefix = "org.brenvik.dde.";

// Whether name is a valid well-known bus name: at most 255 characters, two or more elements
// separated by ".", each non-empty, of A-Z, a-z, 0-9, "_" and "-", and none starting with a digit.
bool IsWellKnownBusName(std::string_view name);

// The bus name of a service: a service that is a valid bus name is used as it is; any other
// becomes kDdeNamePrefix and the service (UTF-8) with every character outside A-Z, a-z, 0-9 and
// "_" replaced by one "_", and a "_" in front of a leading digit, which may not begin an element.
std::string DdeBusName(std::string_view service);

}  // namespace brenvik::platform
