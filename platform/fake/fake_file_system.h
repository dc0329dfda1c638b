// An in-memory file system for tests: directories and files under "/", a current directory,
// and failures on demand. Copies do not expand SZDD files (the POSIX one is tested for that).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace brenvik::platform {

// Holds a tree as a set of directory paths and a map from file path to contents. Paths given by
// callers go through absolute() first, so relative and untidy spellings reach the same entry. The
// add functions set up a scene and make missing parents, while the overrides refuse what lacks a
// parent directory or is read-only. Updates and copies end in writeFile, so failWrites and the
// writes counter cover them too.
class FakeFileSystem final : public FileSystem {
  public:
    // The root must be present from the start: parentOf("/") is "/" again, so the climb in
    // addDirectory would never end without it.
    FakeFileSystem() { dirs_.insert("/"); }

    // The absolute, normalised form of path ("." and ".." resolved, no trailing "/").
    std::string absolute(const std::string& path) const {
        // An empty path becomes the current directory itself, which is why many of the methods
        // below refuse an empty path separately.
        std::string full = (!path.empty() && path[0] == '/') ? path : cwd_ + "/" + path;
        std::vector<std::string> parts;
        std::size_t i = 0;
        while (i <= full.size()) {
            std::size_t j = full.find('/', i);
            if (j == std::string::npos) j = full.size();
            const std::string part = full.substr(i, j - i);
            if (part == "..") {
                // Resolved by text alone, without asking whether the directory exists. From
                // "/a/x", "../b/./c" gives "/a/b/c"; at the root ".." is dropped, so "/../b" gives
                // "/b".
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            i = j + 1;
        }
        std::string out;
        for (const std::string& p : parts)
            out += "/" + p;
        return out.empty() ? "/" : out;
    }

    // Test set-up: a file (its directories made as needed) or a directory.
    void addFile(const std::string& path, std::string bytes, std::int64_t mtime = 0) {
        const std::string p = absolute(path);
        addDirectory(parentOf(p));
        files_[p] = File{std::move(bytes), mtime, true};
    }
    void addDirectory(const std::string& path) {
        std::string p = absolute(path);
        // Climbs until it meets a directory that exists: for "/a/b/c" in an empty tree it adds all
        // three levels and stops at "/". This relies on every listed directory having its parents
        // listed.
        while (dirs_.find(p) == dirs_.end()) {
            dirs_.insert(p);
            p = parentOf(p);
        }
    }
    bool hasFile(const std::string& path) const { return files_.count(absolute(path)) != 0; }
    bool hasDirectory(const std::string& path) const { return dirs_.count(absolute(path)) != 0; }
    std::string contents(const std::string& path) const {
        auto it = files_.find(absolute(path));
        return it == files_.end() ? std::string() : it->second.bytes;
    }
    void setReadOnly(const std::string& path) { files_[absolute(path)].ownerMayWrite = false; }

    std::string currentDirectory() override { return cwd_; }
    bool setCurrentDirectory(const std::string& path) override {
        if (path.empty() || !hasDirectory(path)) return false;
        // Stored in absolute form, because later relative paths are joined to it. The path itself
        // is still resolved against the old directory.
        cwd_ = absolute(path);
        return true;
    }
    bool makeDirectory(const std::string& path) override {
        if (path.empty()) return false;
        const std::string p = absolute(path);
        // Makes one level only, and fails if the name is taken by a directory or a file.
        if (dirs_.count(p) || files_.count(p) || !dirs_.count(parentOf(p))) return false;
        dirs_.insert(p);
        return true;
    }
    bool removeFile(const std::string& path) override {
        if (path.empty()) return false;
        auto it = files_.find(absolute(path));
        // Directories are not in files_, so naming one fails here as a missing file does.
        if (it == files_.end() || !it->second.ownerMayWrite) return false;
        files_.erase(it);
        return true;
    }
    bool stat(const std::string& path, FileInfo& info) override {
        if (path.empty()) return false;
        const std::string p = absolute(path);
        if (dirs_.count(p)) {
            info = FileInfo{FileKind::kDirectory, true, 0, 0};
            return true;
        }
        auto it = files_.find(p);
        if (it == files_.end()) return false;
        info = FileInfo{FileKind::kRegular, it->second.ownerMayWrite, it->second.bytes.size(),
                        it->second.mtime};
        return true;
    }
    bool listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) override {
        entries.clear();
        // Here an empty path does mean the current directory.
        const std::string p = absolute(path.empty() ? "." : path);
        if (!dirs_.count(p)) return false;
        entries.push_back({".", FileInfo{FileKind::kDirectory, true, 0, 0}});
        entries.push_back({"..", FileInfo{FileKind::kDirectory, true, 0, 0}});
        // The closing slash keeps "/ab" out of the listing of "/a". The root already ends in one,
        // and "//" would match nothing.
        const std::string prefix = p == "/" ? "/" : p + "/";
        for (const std::string& name : dirs_) {
            if (name != p && isChild(prefix, name)) {
                entries.push_back({name.substr(prefix.size()), FileInfo{FileKind::kDirectory}});
            }
        }
        for (const auto& [name, file] : files_) {
            if (isChild(prefix, name)) {
                entries.push_back(
                    {name.substr(prefix.size()), FileInfo{FileKind::kRegular, file.ownerMayWrite,
                                                          file.bytes.size(), file.mtime}});
            }
        }
        return true;
    }
    bool readFile(const std::string& path, std::string& bytes) override {
        auto it = files_.find(absolute(path));
        if (path.empty() || it == files_.end()) return false;
        bytes = it->second.bytes;
        return true;
    }
    bool readInBlocks(const std::string& path,
                      const std::function<bool(std::string_view)>& block) override {
        std::string bytes;
        if (!readFile(path, bytes)) return false;
        // Blocks of three bytes, so that readers meet lines and characters cut at a block's end.
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            if (!block(std::string_view(bytes).substr(i, 3))) return false;
        }
        return true;
    }
    // Refuses, as the real one does, a file its owner may not write.
    bool writeFile(const std::string& path, std::string_view bytes) override {
        if (failWrites || path.empty()) return false;
        const std::string p = absolute(path);
        if (dirs_.count(p) || !dirs_.count(parentOf(p))) return false;
        if (auto it = files_.find(p); it != files_.end() && !it->second.ownerMayWrite) return false;
        // Creates the entry if it is new, so it must come after the refusals: a failed write
        // leaves no empty file behind. An existing file keeps its mtime.
        File& f = files_[p];
        f.bytes.assign(bytes);
        ++writes;
        return true;
    }
    bool updateFile(const std::string& path,
                    const std::function<bool(std::string&)>& edit) override {
        std::string bytes;
        // A missing file is no failure: edit then starts from an empty string and the write
        // creates the file.
        if (hasDirectory(path) || (hasFile(path) && !readFile(path, bytes))) return false;
        // When edit returns false nothing is written and the file stays as it was.
        return edit(bytes) && writeFile(path, bytes);
    }
    // Asks stopped once, before anything is written.
    bool copyExpanding(const std::string& from, const std::string& to,
                       const std::function<bool()>& stopped) override {
        std::string bytes;
        if (!readFile(from, bytes) || (stopped && stopped())) return false;
        return writeFile(to, bytes);
    }
    std::string settingsDirectory() override { return settings; }
    bool makeSettingsDirectory() override {
        // Unlike makeDirectory this makes the parents too, and it succeeds again when the
        // directory is already there.
        addDirectory(settings);
        return true;
    }
    bool freeSpace(const std::string& path, std::uint64_t& bytes) override {
        if (!hasDirectory(path)) return false;
        // A fixed figure set by the test; writing files does not lower it.
        bytes = freeBytes;
        return true;
    }

    std::string settings = "/config/brenvik";
    std::uint64_t freeBytes = 5'000'000'000ULL;
    // Makes writeFile fail, but not addFile, makeDirectory or removeFile.
    bool failWrites = false;
    int writes = 0;

  private:
    struct File {
        std::string bytes;
        std::int64_t mtime = 0;
        bool ownerMayWrite = true;
    };

    static std::string parentOf(const std::string& p) {
        const std::size_t slash = p.rfind('/');
        // "/a/b" gives "/a", while "/a" and "/" both give "/".
        return slash == 0 || slash == std::string::npos ? "/" : p.substr(0, slash);
    }
    static bool isChild(const std::string& prefix, const std::string& name) {
        // Direct children only: under "/a/", "/a/b" passes and "/a/b/c" fails for its further
        // slash.
        return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
               name.find('/', prefix.size()) == std::string::npos;
    }

    std::string cwd_ = "/";
    std::set<std::string> dirs_;
    std::map<std::string, File> files_;
};

}  // namespace brenvik::platform
