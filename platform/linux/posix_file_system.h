// Files and directories through POSIX calls; copies expand SZDD files through libmspack;
// writes keep the identity of the file they replace.
#pragma once

#include "platform/file_system.h"

namespace brenvik::platform {

class FileReplacement;

class PosixFileSystem final : public FileSystem {
  public:
    // unnamedTemporaries false makes every write use a named temporary file, as on a file
    // system without O_TMPFILE (for tests of that way).
    explicit PosixFileSystem(bool unnamedTemporaries = true)
        : unnamedTemporaries_(unnamedTemporaries) {}

    std::string currentDirectory() override;
    bool setCurrentDirectory(const std::string& path) override;
    bool makeDirectory(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    bool stat(const std::string& path, FileInfo& info) override;
    bool listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) override;
    bool readFile(const std::string& path, std::string& bytes) override;
    bool readInBlocks(const std::string& path,
                      const std::function<bool(std::string_view)>& block) override;
    bool writeFile(const std::string& path, std::string_view bytes) override;
    bool updateFile(const std::string& path,
                    const std::function<bool(std::string&)>& edit) override;
    bool copyExpanding(const std::string& from, const std::string& to,
                       const std::function<bool()>& stopped) override;
    WriteFailure lastWriteFailure() const override { return lastWriteFailure_; }
    // $XDG_CONFIG_HOME/brenvik, by default ~/.config/brenvik.
    std::string settingsDirectory() override;
    bool makeSettingsDirectory() override;
    bool freeSpace(const std::string& path, std::uint64_t& bytes) override;

  private:
    // Notes why out failed (or that it did not) and gives ok back.
    bool noteWrite(const FileReplacement& out, bool ok);

    bool unnamedTemporaries_;
    WriteFailure lastWriteFailure_ = WriteFailure::kNone;
};

}  // namespace brenvik::platform
