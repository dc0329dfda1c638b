// Script files on disk: the backup name, reading, and the safe save.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace brenvik::ide {

// The extension of a script's backup.
inline constexpr char16_t kBackupExtension[] = u".~vl";

// name with its extension replaced by ".~vl": the extension runs from the last "." after the
// last "/", "\" or ":"; a name without one gets ".~vl" appended.
QString BackupName(const QString& name);

// The bytes of the file path, a regular file of at most limit bytes; false with the reason ("No
// such file or directory", "not a regular file"): a FIFO, a device or a directory is refused at
// once, never waited for or read without end.
bool ReadScriptFile(const QString& path, std::size_t limit, std::string& bytes, QString& reason);

// Saves bytes as path, keeping the file that was there as its backup (BackupName). The new text
// goes to a temporary file in the same directory and to the disk first; then the old file is
// renamed to the backup name (replacing an older backup) and the temporary file to path. So at
// every moment the old text or the new one is on disk under path or the backup name. A new
// file gets the permissions a new file gets, a replaced one keeps its own. False with the
// system's reason when the new text could not be written; path and its backup are then as they
// were.
bool SaveWithBackup(const QString& path, std::string_view bytes, QString& reason);

}  // namespace brenvik::ide
