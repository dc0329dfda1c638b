// Temporary directories and whole files, for tests that use the real file system.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace brenvik::testing {

// A directory of its own under the system's temporary directory ("stem.XXXXXX"), removed with
// everything in it when the TempDir goes.
class TempDir {
  public:
    explicit TempDir(std::string_view stem = "brenvik") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(stem) + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory from " + pattern);
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

    // The path of name inside the directory.
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Writes bytes to name inside the directory and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const {
        const std::string p = file(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

  private:
    std::string path_;
};

// The bytes of a whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace brenvik::testing
