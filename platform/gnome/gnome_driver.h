// What the GNOME driver (its module, brenvik_gnome_module) is given by the program that loads
// it: where to report a capability it cannot have, the accessibility tree to find windows in
// while Brenvik's GNOME Shell extension is off, and where the remote desktop's restore token is
// kept between runs.
#pragma once

#include <functional>
#include <string>

namespace brenvik::platform {

class Accessibility;

struct GnomeDriverSetup {
    // Gets one line (without the program's name) per capability that cannot be had, once each.
    std::function<void(const std::string& line)> missing;
    // May be null: then no window is found while the extension is off.
    Accessibility* accessibility = nullptr;
    // The token the desktop portal gave the last remote desktop session, or empty; and its
    // keeping. Either may be empty: the user is then asked at every run.
    std::function<std::string()> loadToken;
    std::function<void(const std::string& token)> saveToken;
};

// The name under which the extension is turned on: gnome-extensions enable windows@brenvik.org.
inline constexpr char kGnomeExtensionUuid[] = "windows@brenvik.org";

}  // namespace brenvik::platform
