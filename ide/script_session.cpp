/*
 * Keeps a list of scripts, each with its caret, and the active one in a section of the settings
 * file. Keys and the stored active number count from 1, the list in memory from 0. Reading clamps
 * numbers that are out of range and drops entries without a path; writing also empties the entries
 * that a longer session left behind.
 */
#include "ide/script_session.h"

#include <algorithm>
#include <string>

#include "engine/profile.h"
#include "engine/settings_file.h"
#include "platform/qt/qt_text.h"

namespace brenvik::ide {
namespace {

constexpr std::string_view kSection = "Session";
constexpr std::size_t kPathBuffer = 4096;

std::string Key(const char* name, int i) {
    return name + std::to_string(i + 1);
}

// A caret's line or column: the settings file's integers are 16-bit, a script's lines are not.
int ReadPosition(platform::FileSystem& fs, const std::string& key) {
    bool ok = false;
    const int n = QString::fromStdString(engine::GetPrivateProfileString(fs, kSection, key, "1", 16,
                                                                         engine::kSettingsFileName))
                      .toInt(&ok);
    // Text that is no number, or too large for an int, gives 1, and so do zero and negative
    // numbers.
    return ok ? std::max(1, n) : 1;
}

void WritePosition(platform::FileSystem& fs, const std::string& key, int n) {
    engine::WritePrivateProfileString(fs, kSection, key, std::to_string(n),
                                      engine::kSettingsFileName);
}

}  // namespace

Session ReadSession(platform::FileSystem& fs) {
    Session session;
    const int count =
        std::clamp(engine::ReadIniInt(fs, kSection, "Count", 0), 0, kSessionScriptsMax);
    int active = engine::ReadIniInt(fs, kSection, "Active", 1) - 1;
    for (int i = 0; i < count; ++i) {
        SessionScript s;
        s.path = platform::ToQString(engine::GetPrivateProfileString(
            fs, kSection, Key("Script", i), "", kPathBuffer, engine::kSettingsFileName));
        if (s.path.isEmpty()) {
            // Dropping an entry before the active one shifts the index: with Active 3 (2 here) and
            // Script1 empty it becomes 1, still the same script.
            if (i < active) --active;
            continue;
        }
        s.line = ReadPosition(fs, Key("Line", i));
        s.column = ReadPosition(fs, Key("Column", i));
        session.scripts << s;
    }
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
    // order.
    session.active =
        std::clamp(active, 0, std::max(0, static_cast<int>(session.scripts.size()) - 1));
    return session;
}

void WriteSession(platform::FileSystem& fs, const Session& session) {
    // Must be read before the new Count overwrites it.
    const int before =
        std::clamp(engine::ReadIniInt(fs, kSection, "Count", 0), 0, kSessionScriptsMax);
    const int count = std::min(static_cast<int>(session.scripts.size()), kSessionScriptsMax);
    engine::WriteIniInt(fs, kSection, "Count", count);
    engine::WriteIniInt(fs, kSection, "Active", session.active + 1);
    for (int i = 0; i < std::max(count, before); ++i) {
        // Keys of a longer session before are emptied.
        const SessionScript s = i < count ? session.scripts[i] : SessionScript{};
        engine::WritePrivateProfileString(fs, kSection, Key("Script", i), platform::ToUtf8(s.path),
                                          engine::kSettingsFileName);
        WritePosition(fs, Key("Line", i), s.line);
        WritePosition(fs, Key("Column", i), s.column);
    }
}

}  // namespace brenvik::ide
