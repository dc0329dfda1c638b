// The Recent Scripts list of the File menu: the last eight scripts opened or saved, newest
// first, kept in section "Recent" of VELTRA.INI ("Script1" to "Script8") as soon as it changes.
#pragma once

#include <QStringList>

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::ide {

inline constexpr int kRecentScriptsMax = 8;

// list with path in front, taken out of where it stood, cut to eight.
QStringList WithRecent(const QStringList& list, const QString& path);

class RecentScripts {
  public:
    // fs: the settings' files; null keeps the list in memory only.
    explicit RecentScripts(platform::FileSystem* fs) : fs_(fs) {}

    void load();
    const QStringList& list() const { return list_; }
    void add(const QString& path);
    void remove(const QString& path);

  private:
    void store();

    platform::FileSystem* fs_;
    QStringList list_;
};

}  // namespace brenvik::ide
