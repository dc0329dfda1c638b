// Files and directories. Paths are UTF-8 host paths ("/" separated), absolute or relative to the
// current directory; the script's DOS-style names are mapped to them above this layer.
#pragma once

#include <cstdint>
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
    // Deletes one file (not a directory).
    virtual bool removeFile(const std::string& path) = 0;
    // What path names, following symbolic links; false when nothing is there.
    virtual bool stat(const std::string& path, FileInfo& info) = 0;
    // Every entry of a directory, "." and ".." included, in no particular order.
    virtual bool listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) = 0;
    virtual bool readFile(const std::string& path, std::string& bytes) = 0;
    // Writes the whole file under a temporary name in the same directory and renames it into
    // place: afterwards the file is either the old one or the new one, never a part.
    virtual bool writeFile(const std::string& path, std::string_view bytes) = 0;
    // Copies from to to, expanding a source in SZDD format; written like writeFile, so a failed
    // copy leaves no partial file and an existing destination intact.
    virtual bool copyExpanding(const std::string& from, const std::string& to) = 0;
    // The directory of the settings files; it need not exist yet.
    virtual std::string settingsDirectory() = 0;
    // Free bytes on the file system holding path.
    virtual bool freeSpace(const std::string& path, std::uint64_t& bytes) = 0;
};

}  // namespace brenvik::platform
