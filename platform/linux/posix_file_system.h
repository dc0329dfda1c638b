// Files and directories through POSIX calls; copies expand SZDD files through libmspack.
#pragma once

#include "platform/file_system.h"

namespace brenvik::platform {

class PosixFileSystem final : public FileSystem {
  public:
    std::string currentDirectory() override;
    bool setCurrentDirectory(const std::string& path) override;
    bool makeDirectory(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    bool stat(const std::string& path, FileInfo& info) override;
    bool listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) override;
    bool readFile(const std::string& path, std::string& bytes) override;
    bool writeFile(const std::string& path, std::string_view bytes) override;
    bool copyExpanding(const std::string& from, const std::string& to) override;
    // $XDG_CONFIG_HOME/brenvik, by default ~/.config/brenvik.
    std::string settingsDirectory() override;
    bool freeSpace(const std::string& path, std::uint64_t& bytes) override;
};

}  // namespace brenvik::platform
