// The scripts open when the environment ended, kept in section "Session" of VELTRA.INI so that
// the next start opens them again: "Count", then "Script1" .. with the path, "Line1" and
// "Column1" .. with the caret (from 1), and "Active", the number of the active one (from 1).
#pragma once

#include <QList>
#include <QString>

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::ide {

// At most this many scripts are kept.
inline constexpr int kSessionScriptsMax = 32;

struct SessionScript {
    QString path;
    int line = 1;
    int column = 1;
    friend bool operator==(const SessionScript&, const SessionScript&) = default;
};

struct Session {
    QList<SessionScript> scripts;
    int active = 0;  // index into scripts
    friend bool operator==(const Session&, const Session&) = default;
};

// The stored session: scripts without a path are left out; a missing or broken section gives
// none. The active index is clamped to the scripts.
Session ReadSession(platform::FileSystem& fs);
// Replaces the stored session (each key through the settings file's atomic replacement).
void WriteSession(platform::FileSystem& fs, const Session& session);

}  // namespace brenvik::ide
