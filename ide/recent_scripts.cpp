/*
 * Keeps the list of recently used scripts, newest first, and mirrors it in the settings file. add
 * and remove change the list in memory and call store only if something changed. Without a file
 * system the list lives in memory only.
 */
#include "ide/recent_scripts.h"

#include "engine/profile.h"
#include "engine/settings_file.h"
#include "platform/qt/qt_text.h"

namespace brenvik::ide {
namespace {

constexpr std::string_view kSection = "Recent";
constexpr std::size_t kPathBuffer = 4096;

// Slots count from 1 in the file: index 0 is "Script1".
std::string Key(int i) {
    return "Script" + std::to_string(i + 1);
}

}  // namespace

// Moves a known path to the front instead of doubling it: A, B, C with C gives C, A, B. In a full
// list a new path pushes out the last one. Paths are compared as exact strings.
QStringList WithRecent(const QStringList& list, const QString& path) {
    QStringList out{path};
    for (const QString& p : list) {
        if (p != path && out.size() < kRecentScriptsMax) out << p;
    }
    return out;
}

void RecentScripts::load() {
    list_.clear();
    if (fs_ == nullptr) return;
    for (int i = 0; i < kRecentScriptsMax; ++i) {
        const std::string path = engine::GetPrivateProfileString(
            *fs_, kSection, Key(i), "", kPathBuffer, engine::kSettingsFileName);
        // Empty slots are skipped, so gaps in the file close up.
        if (!path.empty()) list_ << platform::ToQString(path);
    }
}

void RecentScripts::add(const QString& path) {
    const QStringList next = WithRecent(list_, path);
    if (next == list_) return;
    list_ = next;
    store();
}

void RecentScripts::remove(const QString& path) {
    if (list_.removeAll(path) == 0) return;
    store();
}

void RecentScripts::store() {
    if (fs_ == nullptr) return;
    // Writes the unused slots as well, with an empty value; otherwise an entry just removed would
    // return at the next load.
    for (int i = 0; i < kRecentScriptsMax; ++i) {
        const std::string value = i < list_.size() ? platform::ToUtf8(list_[i]) : std::string();
        engine::WritePrivateProfileString(*fs_, kSection, Key(i), value, engine::kSettingsFileName);
    }
}

}  // namespace brenvik::ide
