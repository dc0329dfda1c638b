// The environment's settings in VELTRA.INI: integers, font records and window placements, read
// and written as whole records with the rules of the settings file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::engine {

inline constexpr std::string_view kSettingsFileName = "VELTRA.INI";

// The integer of key in section: def when the value is missing or begins with "X", 0 when it is
// empty, -32767 when it is not a number. Only the first seven characters count, and the result
// is the low 16 bits taken as signed, except for "Color", which is read whole, in 32 bits.
std::int32_t ReadIniInt(platform::FileSystem& fs, std::string_view section, std::string_view key,
                        std::int32_t def);

// Writes value as signed decimal text.
void WriteIniInt(platform::FileSystem& fs, std::string_view section, std::string_view key,
                 std::int32_t value);

// A font as the settings file keeps it.
struct IniFont {
    enum Style : int { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeout = 8 };
    std::string name = "MS Sans Serif";  // UTF-8, at most 31 characters as read
    std::int32_t size = 10;              // points
    std::int32_t color = 0;              // RGB, red in the low byte
    int style = 0;                       // sum of Style bits
};

// Whether section holds a font record: a "Color" value other than 999.
bool HasIniFont(platform::FileSystem& fs, std::string_view section);
IniFont ReadIniFont(platform::FileSystem& fs, std::string_view section);
// Writes "Name", "Size", "Color", "Style", in this order.
void WriteIniFont(platform::FileSystem& fs, std::string_view section, const IniFont& font);

// Where a window stood: its state and the edges and size of its normal placement.
struct IniPlacement {
    enum State : int { kNormal = 0, kMinimized = 1, kMaximized = 2 };
    int state = kNormal;
    bool hasPosition = false;  // top, left, width, height apply (a normal window only)
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// The stored placement of section, or false when none is stored ("Top" missing or 9999 or
// more). A minimised or maximised window gets its state and no position.
bool ReadIniPlacement(platform::FileSystem& fs, std::string_view section, IniPlacement& placement);
// Writes "State", and for a normal window "Top", "Left", "Width", "Height"; a minimised or
// maximised window leaves the stored position as it was.
void WriteIniPlacement(platform::FileSystem& fs, std::string_view section,
                       const IniPlacement& placement);

// The desktop portal's restore token of the last remote desktop session ("RemoteDesktopToken" of
// [Desktop]), so that the user's consent to typing is asked for once; empty when none is kept.
std::string ReadRemoteDesktopToken(platform::FileSystem& fs);
void WriteRemoteDesktopToken(platform::FileSystem& fs, std::string_view token);

}  // namespace brenvik::engine
