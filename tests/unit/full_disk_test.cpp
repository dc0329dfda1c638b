// Writes on a full disk: the old file stays whole, also one with a second hard link (which is
// written in place), and the failure says that the disk is full.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/profile.h"
#include "platform/linux/posix_file_system.h"
#include "tests/support/files.h"
#include "tests/support/small_disk.h"

namespace brenvik::platform {
namespace {

namespace fs = std::filesystem;

#define REQUIRE_DISK(disk)                                         \
    if (!(disk).mounted()) {                                       \
        GTEST_SKIP() << "needs root to mount a small file system"; \
    }

std::string Lines(char c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(63, c) + "\r\n";
    return s;
}

nlink_t Links(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
}

class FullDiskTest : public ::testing::Test {
  protected:
    testing::SmallDisk disk_{256};
    PosixFileSystem files_;
    const std::string old_ = Lines('o', 100);  // 6,500 bytes
    const std::string new_ = Lines('n', 600);  // 39,000 bytes
};

// Every way a file is written, for a file alone and for one with a second link.
TEST_F(FullDiskTest, AWriteThatDoesNotFitLeavesTheOldFileWhole) {
    REQUIRE_DISK(disk_);
    const std::string source = disk_.file("source.txt");
    testing::TempDir elsewhere("full-disk-source");
    const std::string bigSource = elsewhere.write("big.txt", new_);
    struct Writer {
        const char* name;
        std::function<bool(PosixFileSystem&, const std::string&)> write;
    };
    const Writer writers[] = {
        {"writeFile",
         [&](PosixFileSystem& f, const std::string& p) { return f.writeFile(p, new_); }},
        {"updateFile",
         [&](PosixFileSystem& f, const std::string& p) {
             return f.updateFile(p, [&](std::string& bytes) {
                 bytes += new_;
                 return true;
             });
         }},
        {"copyExpanding", [&](PosixFileSystem& f,
                              const std::string& p) { return f.copyExpanding(bigSource, p, {}); }},
    };
    for (const Writer& w : writers) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (linked ? ", with a second link" : ", alone"));
            const std::string list = disk_.file("list.txt");
            const std::string other = disk_.file("other.txt");
            testing::TempDir scratch("full-disk");
            std::ofstream(list, std::ios::binary) << old_;
            if (linked) fs::create_hard_link(list, other);
            disk_.fill();
            EXPECT_FALSE(w.write(files_, list));
            EXPECT_EQ(files_.lastWriteFailure(), WriteFailure::kDiskFull);
            EXPECT_EQ(testing::ReadFile(list), old_);
            EXPECT_EQ(Links(list), linked ? 2u : 1u);
            // With room again the same write works, and the link still names the one file.
            disk_.empty();
            EXPECT_TRUE(w.write(files_, list));
            EXPECT_EQ(files_.lastWriteFailure(), WriteFailure::kNone);
            EXPECT_NE(testing::ReadFile(list), old_);
            if (linked) {
                EXPECT_EQ(testing::ReadFile(other), testing::ReadFile(list));
            }
            EXPECT_EQ(Links(list), linked ? 2u : 1u);
            fs::remove(list);
            fs::remove(other);
            // Nothing is left behind but the files themselves.
            EXPECT_TRUE(fs::is_empty(disk_.path()));
        }
    }
}

// A file that shrinks needs no room: written in place on a full disk it is written.
TEST_F(FullDiskTest, AShorterVersionIsWrittenInPlaceOnAFullDisk) {
    REQUIRE_DISK(disk_);
    const std::string list = disk_.file("list.txt");
    std::ofstream(list, std::ios::binary) << new_;
    fs::create_hard_link(list, disk_.file("other.txt"));
    disk_.fill();
    EXPECT_TRUE(files_.writeFile(list, old_));
    EXPECT_EQ(testing::ReadFile(disk_.file("other.txt")), old_);
}

// INIFILE WRITE says why it did nothing.
TEST_F(FullDiskTest, AnIniWriteOnAFullDiskSaysThatTheDiskIsFull) {
    REQUIRE_DISK(disk_);
    const std::string ini = disk_.file("app.ini");
    std::ofstream(ini, std::ios::binary) << "[S]\r\nk=old\r\n";
    disk_.fill();
    std::string why;
    EXPECT_FALSE(
        engine::WritePrivateProfileString(files_, "S", "k", std::string(100, 'v'), ini, &why));
    EXPECT_EQ(why, "the disk is full");
    EXPECT_EQ(testing::ReadFile(ini), "[S]\r\nk=old\r\n");
}

// A script sees it as a user would: LIST SAVEFILE fails through @OK() with the old list whole
// and its second link kept; INIFILE WRITE says on standard error that the disk is full.
TEST_F(FullDiskTest, AScriptKeepsItsListAndIsToldThatTheDiskIsFull) {
    REQUIRE_DISK(disk_);
    const std::string list = disk_.file("list.txt");
    std::ofstream(list, std::ios::binary) << old_;
    fs::create_hard_link(list, disk_.file("other.txt"));
    testing::TempDir work("full-disk-script");
    const std::string script =
        work.write("save.vlt", "LIST 1, CREATE\nREPEAT\n  LIST 1, ADD, " + std::string(200, 'n') +
                                   "\nUNTIL @EQUAL(@COUNT(1),400)\nLIST 1, SAVEFILE, " + list +
                                   "\nINFO [@OK()]\nINIFILE OPEN, " + disk_.file("app.ini") +
                                   "\nINIFILE WRITE, S, k, v\nINFO end\n");
    disk_.fill();
    const std::string command = std::string(VLT_PATH) + " " + script + " >" + work.file("out") +
                                " 2>" + work.file("err") + " </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(testing::ReadFile(work.file("out")), "[]\nend\n");
    EXPECT_EQ(
        testing::ReadFile(work.file("err")),
        script + ":8: INIFILE WRITE to " + disk_.file("app.ini") + " not done: the disk is full\n");
    EXPECT_EQ(testing::ReadFile(list), old_);
    EXPECT_EQ(Links(list), 2u);
}

}  // namespace
}  // namespace brenvik::platform
