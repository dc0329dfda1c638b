#include "engine/settings_file.h"

#include <cstring>

#include "engine/profile.h"
#include "engine/text.h"
#include "engine/text_codec.h"

namespace brenvik::engine {
namespace {

constexpr std::int32_t kNoFont = 999;
constexpr std::int32_t kNoPlacement = 9999;

bool IsColor(std::string_view key) {
    return key == "Color";
}

std::string Read(platform::FileSystem& fs, std::string_view section, std::string_view key,
                 std::string_view def, std::size_t bufferSize) {
    return GetPrivateProfileString(fs, section, key, def, bufferSize, kSettingsFileName);
}

void Write(platform::FileSystem& fs, std::string_view section, std::string_view key,
           std::string_view value) {
    WritePrivateProfileString(fs, section, key, value, kSettingsFileName);
}

std::string DecimalText(std::int32_t n) {
    return EncodeUtf8(IntToText(n).view());
}

}  // namespace

std::int32_t ReadIniInt(platform::FileSystem& fs, std::string_view section, std::string_view key,
                        std::int32_t def) {
    // A buffer of 8 keeps seven characters; the colour is read whole.
    const std::string text = Read(fs, section, key, "X", IsColor(key) ? 256 : 8);
    // "X" is the default handed to Read, so a missing key and a stored text starting with X both
    // end here.
    if (!text.empty() && text[0] == 'X') return def;
    const std::int32_t value = TextToInt(DecodeExternal(text));
    if (IsColor(key)) return value;
    // A stored 40000 comes back as 40000 - 65536 = -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

void WriteIniInt(platform::FileSystem& fs, std::string_view section, std::string_view key,
                 std::int32_t value) {
    // Narrowing here as on reading makes a value read back as it was written; the longest, -32768,
    // has six characters and fits the seven kept.
    if (!IsColor(key))
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
    Write(fs, section, key, DecimalText(value));
}

bool HasIniFont(platform::FileSystem& fs, std::string_view section) {
    // A missing colour reads as 999 too, so one comparison covers both cases.
    return ReadIniInt(fs, section, "Color", kNoFont) != kNoFont;
}

IniFont ReadIniFont(platform::FileSystem& fs, std::string_view section) {
    IniFont font;
    font.name = Read(fs, section, "Name", "MS Sans Serif", 32);
    font.size = ReadIniInt(fs, section, "Size", 10);
    font.color = ReadIniInt(fs, section, "Color", 0);
    // Bits above the four styles are dropped: 19 gives 3, bold and italic.
    font.style = ReadIniInt(fs, section, "Style", 0) & 0xF;
    return font;
}

void WriteIniFont(platform::FileSystem& fs, std::string_view section, const IniFont& font) {
    Write(fs, section, "Name", font.name);
    WriteIniInt(fs, section, "Size", font.size);
    WriteIniInt(fs, section, "Color", font.color);
    WriteIniInt(fs, section, "Style", font.style & 0xF);
}

bool ReadIniPlacement(platform::FileSystem& fs, std::string_view section, IniPlacement& placement) {
    const std::int32_t top = ReadIniInt(fs, section, "Top", kNoPlacement);
    // Returns before placement is touched, so the caller's values survive when nothing is stored.
    // A negative top is valid.
    if (top >= kNoPlacement) return false;
    placement = IniPlacement{};
    placement.state = ReadIniInt(fs, section, "State", 0) & 0xFF;
    // For a state other than 0 the position stays zero and hasPosition false.
    if (placement.state != IniPlacement::kNormal) return true;
    placement.hasPosition = true;
    placement.top = top;
    placement.left = ReadIniInt(fs, section, "Left", 0);
    placement.width = ReadIniInt(fs, section, "Width", 0);
    placement.height = ReadIniInt(fs, section, "Height", 0);
    return true;
}

void WriteIniPlacement(platform::FileSystem& fs, std::string_view section,
                       const IniPlacement& placement) {
    WriteIniInt(fs, section, "State", placement.state);
    if (placement.state != IniPlacement::kNormal) return;
    WriteIniInt(fs, section, "Top", placement.top);
    WriteIniInt(fs, section, "Left", placement.left);
    WriteIniInt(fs, section, "Width", placement.width);
    WriteIniInt(fs, section, "Height", placement.height);
}

std::string ReadRemoteDesktopToken(platform::FileSystem& fs) {
    // A portal's token is a UUID; room for a longer one.
    constexpr std::size_t kTokenSize = 256;
    return Read(fs, "Desktop", "RemoteDesktopToken", "", kTokenSize);
}

void WriteRemoteDesktopToken(platform::FileSystem& fs, std::string_view token) {
    Write(fs, "Desktop", "RemoteDesktopToken", token);
}

}  // namespace brenvik::engine
