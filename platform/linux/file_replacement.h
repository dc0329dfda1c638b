// A new version of a file, written so that the file keeps its identity.
//
// The new bytes go to a temporary file in the destination's directory: an unnamed one
// (O_TMPFILE) where the file system allows it, so that a writer killed midway leaves nothing
// behind, otherwise one under a short hidden name. commit() makes it durable and puts it in the
// place of the old file in one step, with the old file's mode, owner and group (as far as the
// process may set them). A file with more than one hard link, or one in a directory where no
// temporary file can be made, is written in place instead, so that every link still names the
// one file: the new bytes are first written elsewhere (an unnamed temporary file beside it or in
// the temporary directory, else memory), and only commit() copies them in, after reserving the
// room for all of them in the file (fallocate), then cuts it to its new length and makes it
// durable. A full disk therefore fails the write before the old bytes are touched.
//
// A file whose owner may not write it is refused, also when the process runs as root; so is
// one the process may not write, and anything that is not a regular file.
//
// With a backup name, commit() first moves the old file to that name (replacing an earlier
// backup; a failure there is ignored), so the old file is never written in place and a
// read-only one is replaced as well: the old text stays whole under the backup name.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace brenvik::platform {

// What a program tells its user of a failed write with the errno error: "the disk is full" for a
// full disk or an exhausted quota (the old file is then whole), else the system's text.
std::string WriteFailureText(int error);

class FileReplacement {
  public:
    struct Options {
        // False leaves O_TMPFILE aside (tests of the named temporary).
        bool unnamedTemporary = true;
        // Where the old file goes when the new version takes its place; empty for nowhere.
        std::string backupPath;
        // The new version's mode, instead of the old file's (or, for a new file, 0666 less the
        // umask).
        std::optional<mode_t> mode;
        // Whether a file whose owner may not write it is refused (the language's files); the
        // programs' own files replace it.
        bool refuseReadOnly = true;
    };

    // Prepares the new version of path (a symbolic link stands for its target, and stays a
    // link; the backup path is taken as given).
    FileReplacement(const std::string& path, Options options);
    explicit FileReplacement(const std::string& path, bool unnamedTemporary = true)
        : FileReplacement(path, WithTemporary(unnamedTemporary)) {}
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Whether the new version can be written; false for a refused destination.
    bool ok() const { return fd_ >= 0; }
    // The errno of the first failure (0 when nothing failed): ENOSPC or EDQUOT for a full disk.
    int error() const { return error_; }
    // Whether the file is written in place rather than replaced.
    bool inPlace() const { return inPlace_; }
    // Whether the destination is the file of this device and inode number.
    bool isFile(dev_t device, ino_t inode) const {
        return existed_ && device_ == device && inode_ == inode;
    }

    bool write(const char* data, std::size_t size);
    // Makes the new version the file; false (and the old file as it was) when that fails. Only
    // a failure of the copy into a file written in place, after its room was reserved, can
    // leave that file damaged.
    bool commit();

  private:
    static Options WithTemporary(bool unnamed) {
        Options options;
        options.unnamedTemporary = unnamed;
        return options;
    }
    bool openTemporary(const std::string& dir, bool unnamed);
    bool openStaging(const std::string& dir);
    bool stage(const char* data, std::size_t size);
    bool linkIntoPlace();
    bool commitInPlace();
    bool failed(int error);  // keeps the first failure's reason; false
    bool fail();             // the same with errno as the reason

    std::string target_;  // the file itself: a symbolic link resolved
    std::string backup_;
    std::string named_;  // the temporary's name while it has one
    int fd_ = -1;
    int staging_ = -1;     // where the bytes of a write in place wait for commit()
    std::string pending_;  // the same in memory, when no temporary file can be made
    bool inPlace_ = false;
    bool unnamed_ = false;
    bool existed_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::uint64_t written_ = 0;
    int error_ = 0;
};

}  // namespace brenvik::platform
