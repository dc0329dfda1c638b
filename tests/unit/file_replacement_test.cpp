// FileReplacement's options: a backup of the old file, a mode of its own, read-only files
// replaced or refused, and the reason of a failure.
#include "platform/linux/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/files.h"

namespace brenvik::platform {
namespace {

using testing::ReadFile;
using testing::TempDir;

bool Replace(const std::string& path, const std::string& bytes,
             const FileReplacement::Options& options) {
    FileReplacement out(path, options);
    return out.write(bytes.data(), bytes.size()) && out.commit();
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::size_t EntriesIn(const std::string& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

FileReplacement::Options WithBackup(const std::string& backup) {
    FileReplacement::Options options;
    options.backupPath = backup;
    options.refuseReadOnly = false;
    return options;
}

TEST(FileReplacement, TheOldFileBecomesTheBackupAndASecondReplacementReplacesIt) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        TempDir dir;
        const std::string path = dir.file("job.vlt");
        const std::string backup = dir.file("job.~vl");
        FileReplacement::Options options = WithBackup(backup);
        options.unnamedTemporary = unnamed;
        ASSERT_TRUE(Replace(path, "first\n", options));
        EXPECT_EQ(ReadFile(path), "first\n");
        EXPECT_FALSE(std::filesystem::exists(backup));
        ASSERT_TRUE(Replace(path, "second\n", options));
        ASSERT_TRUE(Replace(path, "third\n", options));
        EXPECT_EQ(ReadFile(path), "third\n");
        EXPECT_EQ(ReadFile(backup), "second\n");
        EXPECT_EQ(EntriesIn(dir.path()), 2u);  // no temporary left behind
    }
}

TEST(FileReplacement, ABackupKeepsEveryOtherLinkOnTheOldText) {
    TempDir dir;
    const std::string path = dir.write("job.vlt", "old\n");
    const std::string other = dir.file("other.vlt");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    ASSERT_TRUE(Replace(path, "new\n", WithBackup(dir.file("job.~vl"))));
    EXPECT_EQ(ReadFile(path), "new\n");
    EXPECT_EQ(ReadFile(other), "old\n");
    EXPECT_EQ(ReadFile(dir.file("job.~vl")), "old\n");
}

TEST(FileReplacement, AReadOnlyFileIsRefusedUnlessTheOptionsAllowIt) {
    TempDir dir;
    const std::string path = dir.write("ro.ini", "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    FileReplacement refused(path);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), EACCES);
    EXPECT_EQ(ReadFile(path), "old\n");

    FileReplacement::Options options;
    options.refuseReadOnly = false;
    ASSERT_TRUE(Replace(path, "new\n", options));
    EXPECT_EQ(ReadFile(path), "new\n");
    EXPECT_EQ(ModeOf(path), 0444u);  // the old file's mode
}

TEST(FileReplacement, AModeOfItsOwnIsGivenToNewAndReplacedFiles) {
    TempDir dir;
    const std::string fresh = dir.file("fresh");
    const std::string old = dir.write("old", "x");
    ASSERT_EQ(::chmod(old.c_str(), 0600), 0);
    FileReplacement::Options options;
    options.mode = 0755;
    ASSERT_TRUE(Replace(fresh, "#!/bin/sh\n", options));
    ASSERT_TRUE(Replace(old, "#!/bin/sh\n", options));
    EXPECT_EQ(ModeOf(fresh), 0755u);
    EXPECT_EQ(ModeOf(old), 0755u);
}

TEST(FileReplacement, AFailureTellsItsReason) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {dir.file("missing/file"), ENOENT},
        {dir.file("sub"), EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FileReplacement out(c.path, WithBackup(c.path + ".bak"));
        EXPECT_FALSE(out.ok());
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.error(), c.error);
    }
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace brenvik::platform
