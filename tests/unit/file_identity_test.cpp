// A file written anew keeps its identity: a file its owner may not write is refused (also for
// root), the new version has the old one's mode, owner and group, hard links stay one file, and
// a file in a directory where no temporary file can be made is written in place. The cases of
// an ordinary user run in a child process that has given up root for nobody's rights.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/linux/posix_file_system.h"
#include "tests/support/files.h"

namespace brenvik::platform {
namespace {

namespace fs = std::filesystem;

// Runs three ways of replacing a file through PosixFileSystem on real files in a temporary
// directory, then compares content, mode, owner, group, inode and link count. The tests loop over
// one table of writers that all produce the same bytes, so one set of expectations fits every
// writer. Where the caller's rights matter, root prepares the files, a forked child gives up root
// and does only the write, and the parent checks what is on disk.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

using testing::ReadFile;

// Truncates a file that exists, so its inode, mode and owner stay; only a new file gets the
// caller's ids and a mode shaped by the umask.
void Spit(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

struct stat StatOf(const std::string& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st;
}

// The three writers that replace a file: a write, a copy onto it, and an update.
const struct Writer {
    const char* name;
    // Only copyExpanding reads source. The other two write the literal themselves, so it must
    // match the bytes SetUp puts into source.
    std::function<bool(FileSystem&, const std::string& path, const std::string& source)> write;
} kWriters[] = {
    {"writeFile", [](FileSystem& f, const std::string& p,
                     const std::string&) { return f.writeFile(p, "new text"); }},
    {"copyExpanding", [](FileSystem& f, const std::string& p,
                         const std::string& source) { return f.copyExpanding(source, p, {}); }},
    {"updateFile",
     [](FileSystem& f, const std::string& p, const std::string&) {
         return f.updateFile(p, [](std::string& bytes) {
             bytes = "new text";
             return true;
         });
     }},
};

class FileIdentityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        chmod(dir_.c_str(), 0755);  // nobody may look in
        Spit(at("source"), "new text");
        // copyExpanding also reads this file as nobody, so its mode must not depend on the umask.
        chmod(at("source").c_str(), 0644);
    }
    // Opens the directory again before tmp_ is destroyed. In tests that never made it, the chmod
    // fails and nothing else happens.
    void TearDown() override { chmod(at("locked").c_str(), 0755); }
    std::string at(const std::string& name) const { return dir_ + "/" + name; }

    // Runs body as nobody in a child process; its result, or -1 when the child failed.
    static int AsNobody(const std::function<bool()>& body) {
        const pid_t child = fork();
        if (child == 0) {
            // The order matters: after setuid the process may no longer change its groups.
            // Emptying the supplementary groups keeps root's groups from granting access. Exit
            // code 2 keeps a failed drop apart from a refused write, which is 0.
            if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0) {
                _exit(2);
            }
            // _exit skips exit handlers and the flush of output buffers copied from the parent,
            // and the child never returns into the test.
            _exit(body() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing::TempDir tmp_{"brenvik-identity"};
    // Must stay below tmp_, since members are initialised in the order of their declaration.
    std::string dir_ = tmp_.path();
};

// GTEST_SKIP returns from the function it stands in, so this belongs in the test body itself,
// ahead of any setup.
#define REQUIRE_ROOT()                                         \
    if (geteuid() != 0)                                        \
    GTEST_SKIP() << "needs root to make files of other users " \
                    "and to drop to nobody"

TEST_F(FileIdentityTest, AFileItsOwnerMayNotWriteIsRefusedEvenForRoot) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string file = at("readonly.txt");
        Spit(file, "old");
        // Root passes the kernel's check of the mode bits, so under root the refusal has to come
        // from the writer.
        chmod(file.c_str(), 0444);
        const ino_t inode = StatOf(file).st_ino;
        PosixFileSystem files;
        EXPECT_FALSE(w.write(files, file, at("source")));
        EXPECT_EQ(ReadFile(file), "old");
        EXPECT_EQ(StatOf(file).st_mode & 07777, 0444u);
        // A changed inode would reveal a replacement even if the bytes and mode were equal.
        EXPECT_EQ(StatOf(file).st_ino, inode);
        fs::remove(file);
    }
}

TEST_F(FileIdentityTest, AnOrdinaryUserIsRefusedAFileItsOwnerOrTheUserMayNotWrite) {
    REQUIRE_ROOT();
    // The directory is nobody's, so a replacement by rename would be possible.
    fs::create_directory(at("mine"));
    ASSERT_EQ(chown(at("mine").c_str(), kNobody, kNoGroup), 0);
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;
    } cases[] = {
        {"nobody's own read-only file", kNobody, 0444},
        {"root's file that nobody may read only", 0, 0644},
    };
    for (const auto& c : cases) {
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(std::string(c.what) + ", " + w.name);
            const std::string file = at("mine/file.txt");
            Spit(file, "old");
            ASSERT_EQ(chown(file.c_str(), c.owner, c.owner == 0 ? 0 : kNoGroup), 0);
            chmod(file.c_str(), c.mode);
            const std::string source = at("source");
            EXPECT_EQ(AsNobody([&] {
                          PosixFileSystem files;
                          return w.write(files, file, source);
                      }),
                      0);
            EXPECT_EQ(ReadFile(file), "old");
            EXPECT_EQ(StatOf(file).st_uid, c.owner);
            EXPECT_EQ(fs::directory_iterator(at("mine"))->path().filename(), "file.txt");
            fs::remove(file);
        }
    }
}

TEST_F(FileIdentityTest, TheNewVersionKeepsModeOwnerAndGroup) {
    REQUIRE_ROOT();
    for (const bool unnamed : {true, false}) {
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(std::string(w.name) + (unnamed ? ", unnamed" : ", named"));
            const std::string file = at("owned.txt");
            Spit(file, "old text that is longer");
            ASSERT_EQ(chown(file.c_str(), 1234, 5678), 0);
            chmod(file.c_str(), 0640);
            PosixFileSystem files(unnamed);
            ASSERT_TRUE(w.write(files, file, at("source")));
            EXPECT_EQ(ReadFile(file), "new text");
            const struct stat st = StatOf(file);
            EXPECT_EQ(st.st_uid, 1234u);
            EXPECT_EQ(st.st_gid, 5678u);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            fs::remove(file);
        }
    }
}

TEST_F(FileIdentityTest, HardLinksStayOneFile) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string file = at("linked.txt");
        const std::string other = at("other-name.txt");
        // 23 bytes against the 8 of the new text: writing in place without truncating would leave
        // 15 old bytes behind.
        Spit(file, "old text that is longer");
        ASSERT_EQ(link(file.c_str(), other.c_str()), 0);
        const ino_t inode = StatOf(file).st_ino;
        PosixFileSystem files;
        ASSERT_TRUE(w.write(files, file, at("source")));
        // Read through the other name: a rename onto file would leave the old text here and give
        // file a new inode with one link.
        EXPECT_EQ(ReadFile(other), "new text");
        EXPECT_EQ(StatOf(file).st_ino, inode);
        EXPECT_EQ(StatOf(file).st_nlink, 2u);
        fs::remove(file);
        // Both names must go, or link would fail with EEXIST for the next writer.
        fs::remove(other);
    }
}

TEST_F(FileIdentityTest, AFileInADirectoryThatCannotBeWrittenIsWrittenInPlace) {
    REQUIRE_ROOT();
    fs::create_directory(at("locked"));
    const std::string file = at("locked/settings.ini");
    Spit(file, "old text that is longer");
    ASSERT_EQ(chown(file.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(chown(at("locked").c_str(), kNobody, kNoGroup), 0);
    chmod(at("locked").c_str(), 0555);
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        Spit(file, "old text that is longer");
        const std::string source = at("source");
        EXPECT_EQ(AsNobody([&] {
                      PosixFileSystem files;
                      return w.write(files, file, source);
                  }),
                  1);
        EXPECT_EQ(ReadFile(file), "new text");
    }
    // A file that is not there yet cannot be made there.
    const std::string fresh = at("locked/new.ini");
    EXPECT_EQ(AsNobody([&] {
                  PosixFileSystem files;
                  return files.writeFile(fresh, "x");
              }),
              0);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(at("locked"))) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace brenvik::platform
