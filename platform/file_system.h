// Files and directories. Paths are UTF-8 host paths ("/" separated), absolute or relative to the
// current directory; the script's DOS-style names are mapped to them above this layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik::platform {

enum class FileKind : std::uint8_t { kRegular, kDirectory, kOther };

struct FileInfo {
    FileKind kind = FileKind::kRegular;
    bool ownerMayWrite = true;
    std::uint64_t size = 0;
    std::int64_t modifiedUnixSeconds = 0;
};

// Why a write failed.
enum class WriteFailure : std::uint8_t {
    kNone,      // it did not fail
    kDiskFull,  // the file system had no room for the new version (the old file is whole)
    kOther,
};

struct DirectoryEntry {
    std::string name;  // the name alone, without its directory
    FileInfo info;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual std::string currentDirectory() = 0;
    virtual bool setCurrentDirectory(const std::string& path) = 0;
    // Creates one directory; false when it exists already or its parent is missing.
    virtual bool makeDirectory(const std::string& path) = 0;
    // Deletes one file (not a directory). A file its owner may not write (the R attribute) is
    // refused and kept, whoever runs the program; a symbolic link is deleted itself.
    virtual bool removeFile(const std::string& path) = 0;
    // What path names, following symbolic links; false when nothing is there.
    virtual bool stat(const std::string& path, FileInfo& info) = 0;
    // Every entry of a directory, "." and ".." included, in no particular order.
    virtual bool listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) = 0;
    // The whole of a regular file; false for anything else (a FIFO, a device, a directory),
    // which is neither opened for long nor read.
    virtual bool readFile(const std::string& path, std::string& bytes) = 0;
    // A regular file in blocks, in order: block is called with each and may return false to end
    // the reading (readInBlocks then returns false too). Refuses what readFile refuses.
    virtual bool readInBlocks(const std::string& path,
                              const std::function<bool(std::string_view)>& block) = 0;
    // Writes a new version of the file that keeps the old one's identity: its mode, owner and
    // group, and its hard links. Afterwards the file is either the old one or the new one, never
    // a part, also on a full disk (a file with several links, or in a directory where no
    // temporary file can be made, is written in place, once room for the new bytes is
    // reserved). A file its owner may not write (the R attribute) is refused
    // and stays as it was, whoever runs the program.
    virtual bool writeFile(const std::string& path, std::string_view bytes) = 0;
    // Reads the file (no bytes when it does not exist yet), lets edit change the bytes, and
    // writes them as writeFile does, holding a lock that other updaters of the file, in this
    // process or in others, wait for from the read to the write: concurrent updates all
    // count. edit returns false to leave the file alone; false also when a file that is there
    // cannot be read, or the new version cannot be written.
    virtual bool updateFile(const std::string& path,
                            const std::function<bool(std::string& bytes)>& edit) = 0;
    // Copies a regular file from to to, expanding a source in SZDD format; written like
    // writeFile, so a failed copy leaves no partial file and an existing destination intact.
    // stopped is asked between the blocks of a long copy: when it answers true the copy ends
    // and fails. A damaged SZDD source (fewer or more bytes than its header declares) fails.
    virtual bool copyExpanding(const std::string& from, const std::string& to,
                               const std::function<bool()>& stopped) = 0;
    // Why the last writeFile, updateFile or copyExpanding failed (kNone after one that worked).
    virtual WriteFailure lastWriteFailure() const { return WriteFailure::kOther; }
    // The directory of the settings files; it need not exist yet.
    virtual std::string settingsDirectory() = 0;
    // Makes the settings directory and its missing parents, readable by the user alone.
    virtual bool makeSettingsDirectory() = 0;
    // Free bytes on the file system holding path.
    virtual bool freeSpace(const std::string& path, std::uint64_t& bytes) = 0;
};

}  // namespace brenvik::platform
