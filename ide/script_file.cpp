/*
 * Bridges Qt strings and the platform's file code: paths go out in the local 8-bit encoding, and
 * failure texts come back from it. Saving settles the real target first and derives the backup
 * name from that, so both stay in one directory.
 */
#include "ide/script_file.h"

#include <QByteArray>
#include <QFileInfo>

#include "engine/dos_path.h"
#include "platform/linux/file_replacement.h"
#include "platform/linux/script_file_read.h"
#include "platform/qt/qt_text.h"

namespace brenvik::ide {
namespace {

std::string Native(const QString& path) {
    const QByteArray bytes = path.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QString BackupName(const QString& name) {
    const auto fileStart = static_cast<qsizetype>(engine::FileNameStart(platform::Utf16View(name)));
    const qsizetype dot = name.lastIndexOf(u'.');
    // In "a.b/run" the last dot, at 1, lies before the file name's start at 4, so the whole name
    // is the stem.
    const QString stem = dot >= fileStart ? name.left(dot) : name;
    return stem + QString::fromUtf16(kBackupExtension);
}

bool ReadScriptFile(const QString& path, std::size_t limit, std::string& bytes, QString& reason) {
    std::string why;
    if (platform::ReadScriptFile(Native(path), limit, bytes, why)) return true;
    reason = QString::fromLocal8Bit(why);
    return false;
}

bool SaveWithBackup(const QString& path, std::string_view bytes, QString& reason) {
    // A script reached through a symbolic link is saved where the link points, and the link
    // stays; the backup goes beside the file itself.
    const QFileInfo info(path);
    // A link to nothing fails exists() and has no canonical path, so path itself is used.
    const QString file = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    platform::FileReplacement::Options options;
    options.backupPath = Native(BackupName(file));
    options.refuseReadOnly = false;
    platform::FileReplacement out(Native(file), options);
    // A failed write never reaches commit().
    if (!out.write(bytes.data(), bytes.size()) || !out.commit()) {
        reason = QString::fromLocal8Bit(platform::WriteFailureText(out.error()));
        return false;
    }
    return true;
}

}  // namespace brenvik::ide
