// @SYSINFO(item): a figure of the system, the item chosen by the first position of the
// upper-cased argument in the item table (so "D" is DOSVER, "SCREEN" is SCREENWIDTH). An item
// that is not in the table is error 13.
//
// On Linux: DOSVER is the kernel's version, WINVER the window system's; GDIRES is the share of
// memory still available, USERRES the share of this process's open-file handles still free, FSR
// the lower of the two; FREEMEM the available memory in units of 1024 bytes; the screen figures
// come from the display. A figure the system cannot give reads as 0 (0.0 for a version) and
// clears okFlag; otherwise okFlag is left alone.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "functions/families.h"
#include "platform/system_info.h"

namespace brenvik::functions {
namespace {

constexpr engine::Keywords kItems{
    "DOSVERWINVERFSRGDIRESUSERRESFREEMEMSCREENWIDTHSCREENHEIGHTWIN32PIXPERIN"};

enum Item : int {
    kDosVer = kItems.at("DOSVER"),
    kWinVer = kItems.at("WINVER"),
    kFsr = kItems.at("FSR"),
    kGdiRes = kItems.at("GDIRES"),
    kUserRes = kItems.at("USERRES"),
    kFreeMem = kItems.at("FREEMEM"),
    kScreenWidth = kItems.at("SCREENWIDTH"),
    kScreenHeight = kItems.at("SCREENHEIGHT"),
    kWin32 = kItems.at("WIN32"),
    kPixPerIn = kItems.at("PIXPERIN"),
};

Text Unsigned(std::uint64_t n) {
    return Text::FromLatin1(std::to_string(n));
}

Text VersionText(const platform::Version& v) {
    Text t = engine::IntToText(v.major);
    t.push_back(U'.');
    t.append(engine::IntToText(v.minor));
    return t;
}

// The share of part in whole in whole percent, rounded to the nearest (so that a handful of
// handles out of an unlimited number is 100); false for an empty whole.
bool Percent(std::uint64_t part, std::uint64_t whole, std::uint64_t& percent) {
    if (whole == 0) return false;
    const long double share =
        static_cast<long double>(std::min(part, whole)) * 100 / static_cast<long double>(whole);
    percent = static_cast<std::uint64_t>(share + 0.5L);
    return true;
}

bool MemoryPercent(platform::SystemInfo& s, std::uint64_t& percent) {
    platform::MemoryFigures m;
    return s.memory(m) && Percent(m.availableBytes, m.totalBytes, percent);
}

bool HandlePercent(platform::SystemInfo& s, std::uint64_t& percent) {
    platform::HandleFigures h;
    return s.handles(h) && Percent(h.limit - std::min(h.used, h.limit), h.limit, percent);
}

// The figure of an item that needs the system's answer; false when there is none.
bool Figure(platform::SystemInfo& s, int item, Text& result) {
    std::uint64_t n = 0;
    switch (item) {
        case kDosVer:
        case kWinVer: {
            const platform::Version v =
                item == kDosVer ? s.kernelVersion() : s.windowSystemVersion();
            result = VersionText(v);
            return v.major != 0;
        }
        case kFsr: {
            std::uint64_t memory = 0;
            std::uint64_t handles = 0;
            const bool ok = MemoryPercent(s, memory) && HandlePercent(s, handles);
            n = ok ? std::min(memory, handles) : 0;
            result = Unsigned(n);
            return ok;
        }
        case kGdiRes: {
            const bool ok = MemoryPercent(s, n);
            result = Unsigned(ok ? n : 0);
            return ok;
        }
        case kUserRes: {
            const bool ok = HandlePercent(s, n);
            result = Unsigned(ok ? n : 0);
            return ok;
        }
        case kFreeMem: {
            platform::MemoryFigures m;
            const bool ok = s.memory(m);
            result = Unsigned(ok ? m.availableBytes / 1024 : 0);
            return ok;
        }
        case kScreenWidth:
            n = static_cast<std::uint64_t>(std::max(s.screen().width, 0));
            break;
        case kScreenHeight:
            n = static_cast<std::uint64_t>(std::max(s.screen().height, 0));
            break;
        case kPixPerIn:
            n = static_cast<std::uint64_t>(std::max(s.screen().pixelsPerInch, 0));
            break;
        default:
            return false;
    }
    result = Unsigned(n);
    return n != 0;
}

}  // namespace

Text FnSysInfo(Engine& e) {
    Text word = ReadArg(e);
    word.upper();
    const int item = engine::KeywordLookup(word.view(), kItems);
    switch (item) {
        case kDosVer:
        case kWinVer:
        case kFsr:
        case kGdiRes:
        case kUserRes:
        case kFreeMem:
        case kScreenWidth:
        case kScreenHeight:
        case kPixPerIn:
            break;
        case kWin32:
            // Not a 16-bit system.
            return Truth(true);
        default:
            e.state.errorCode = engine::kInvalidFunctionArgument;
            return {};
    }
    Text result;
    if (e.platform.systemInfo == nullptr) {
        result = Text::FromLatin1(item == kDosVer || item == kWinVer ? "0.0" : "0");
        e.state.okFlag = false;
        return result;
    }
    if (!Figure(*e.platform.systemInfo, item, result)) e.state.okFlag = false;
    return result;
}

}  // namespace brenvik::functions
