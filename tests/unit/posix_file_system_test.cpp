// The POSIX file system: SZDD expansion, copies and writes that never leave a partial file, and
// writes that survive the writer being killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/profile.h"
#include "platform/linux/posix_file_system.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"

namespace brenvik::platform {
namespace {

namespace fs = std::filesystem;

// A small SZDD encoder: LZSS over a 4096-byte window that starts as blanks, writing from 4080,
// with greedy matches of 3..18 bytes that do not overlap the bytes being written.
std::string EncodeSzdd(const std::string& data) {
    std::string out = "SZDD\x88\xF0\x27\x33";
    out += 'A';
    out += 't';  // the character the compressed file's name lacks
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((data.size() >> (8 * i)) & 0xFF);

    unsigned char window[4096];
    std::fill(std::begin(window), std::end(window), ' ');
    unsigned w = 4096 - 16;
    std::size_t i = 0;
    while (i < data.size()) {
        std::string block;
        unsigned char control = 0;
        for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
            unsigned bestLen = 0, bestPos = 0;
            for (unsigned p = 0; p < 4096; ++p) {
                const unsigned dist = (w - p) & 4095;
                if (dist == 0) continue;
                unsigned len = 0;
                while (len < 18 && len < dist && i + len < data.size() &&
                       window[(p + len) & 4095] == static_cast<unsigned char>(data[i + len])) {
                    ++len;
                }
                if (len > bestLen) bestLen = len, bestPos = p;
            }
            if (bestLen >= 3) {
                block += static_cast<char>(bestPos & 0xFF);
                block += static_cast<char>(((bestPos >> 4) & 0xF0) | (bestLen - 3));
            } else {
                control |= static_cast<unsigned char>(1u << bit);
                bestLen = 1;
                block += data[i];
            }
            for (unsigned k = 0; k < bestLen; ++k)
                window[(w + k) & 4095] = data[i + k];
            w = (w + bestLen) & 4095;
            i += bestLen;
        }
        out += static_cast<char>(control);
        out += block;
    }
    return out;
}

void Spit(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// What body returns, run in a child process; -1 when it has not ended after seconds (it is
// killed then) or did not end normally.
int EndsWithin(int seconds, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    for (int waited = 0; waited < seconds * 100; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

class PosixFileSystemTest : public ::testing::Test {
  protected:
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    // The names in the directory.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.insert(e.path().filename().string());
        return names;
    }

    testing::TempDir tmp_{"brenvik-fs"};
    fs::path dir_ = tmp_.path();
    PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, CopyExpandsSzddAndCopiesOtherFilesUnchanged) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Line " + std::to_string(i % 17) + " of the report.\r\n";
    text += std::string(40, ' ') + "blanks at the start of the window match too";
    const std::string packed = EncodeSzdd(text);
    ASSERT_LT(packed.size(), text.size() / 2) << "the fixture should hold matches";
    Spit(at("report.tx_"), packed);
    ASSERT_TRUE(files_.copyExpanding(at("report.tx_"), at("report.txt"), {}));
    EXPECT_EQ(testing::ReadFile(at("report.txt")), text);

    std::string binary;
    for (int i = 0; i < 70000; ++i)
        binary += static_cast<char>((i * 7) & 0xFF);
    Spit(at("plain.bin"), binary);
    ASSERT_TRUE(files_.copyExpanding(at("plain.bin"), at("copy.bin"), {}));
    EXPECT_EQ(testing::ReadFile(at("copy.bin")), binary);

    // A copy over an existing file replaces it.
    ASSERT_TRUE(files_.copyExpanding(at("plain.bin"), at("report.txt"), {}));
    EXPECT_EQ(testing::ReadFile(at("report.txt")), binary);
}

TEST_F(PosixFileSystemTest, AFailedCopyLeavesNoPartialFileAndTheOldDestination) {
    Spit(at("dest.txt"), "precious");
    struct Case {
        std::string from, to;
    } cases[] = {
        {at("missing.txt"), at("dest.txt")},
        {dir_.string(), at("dest.txt")},  // a directory is no source
        {at("dest.txt"), at("no/such/dir/x.txt")},
        {at("dest.txt"), dir_.string()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(files_.copyExpanding(c.from, c.to, {})) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(testing::ReadFile(at("dest.txt")), "precious");
    EXPECT_EQ(Entries(), (std::set<std::string>{"dest.txt"}));
}

// Files shorter than an SZDD header are ordinary files, whatever their first bytes.
TEST_F(PosixFileSystemTest, SmallFilesAreCopiedByteForByte) {
    const std::string signature = "SZDD\x88\xF0\x27\x33";
    const std::string sources[] = {"",
                                   "a",
                                   "1234567",
                                   "12345678",
                                   "thirteen byte",
                                   signature,
                                   signature + "A\0\x05\0\0",  // 13 bytes: a header cut short
                                   std::string("\0\r\n\x1A\xFF", 5)};
    for (const std::string& source : sources) {
        SCOPED_TRACE(::testing::PrintToString(source));
        Spit(at("small"), source);
        Spit(at("copy"), "the old text of the destination");
        ASSERT_TRUE(files_.copyExpanding(at("small"), at("copy"), {}));
        EXPECT_EQ(testing::ReadFile(at("copy")), source);
    }
}

// The expanded bytes must be as many as the header declares; otherwise the copy fails and the
// destination stays as it was.
TEST_F(PosixFileSystemTest, ADamagedSzddFileFailsAndLeavesTheDestination) {
    const std::string packed = EncodeSzdd(std::string(5000, 'x') + "end");
    const auto withLength = [&](std::uint32_t length) {
        std::string s = packed;
        for (int i = 0; i < 4; ++i)
            s[10 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut after its header", packed.substr(0, 14)},
        {"cut in its data", packed.substr(0, packed.size() / 2)},
        {"declaring more than it holds", withLength(6000)},
        {"declaring less than it holds", withLength(100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(at("damaged.tx_"), c.bytes);
        Spit(at("dest.txt"), "precious");
        EXPECT_FALSE(files_.copyExpanding(at("damaged.tx_"), at("dest.txt"), {}));
        EXPECT_EQ(testing::ReadFile(at("dest.txt")), "precious");
        EXPECT_EQ(Entries(), (std::set<std::string>{"damaged.tx_", "dest.txt"}));
    }
    Spit(at("whole.tx_"), packed);
    ASSERT_TRUE(files_.copyExpanding(at("whole.tx_"), at("dest.txt"), {}));
    EXPECT_EQ(testing::ReadFile(at("dest.txt")), std::string(5000, 'x') + "end");
}

// A FIFO, a device or a directory is not read as a file: the call fails at once, without
// waiting for a writer or reading without end.
TEST_F(PosixFileSystemTest, OnlyRegularFilesAreRead) {
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    Spit(at("dest.txt"), "precious");
    const std::string sources[] = {at("pipe"), "/dev/zero", dir_.string()};
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        EXPECT_TRUE(EndsWithin(5,
                               [&] {
                                   PosixFileSystem files;
                                   std::string bytes;
                                   const bool read =
                                       files.readFile(source, bytes) ||
                                       files.readInBlocks(source,
                                                          [](std::string_view) { return true; }) ||
                                       files.copyExpanding(source, at("dest.txt"), {});
                                   return read ? 1 : 0;
                               }) == 0)
            << "read as a file, or blocked";
        EXPECT_EQ(testing::ReadFile(at("dest.txt")), "precious");
    }
}

// The stop question is asked between the blocks of a copy; a stopped copy fails and leaves
// neither a new destination nor a temporary file.
TEST_F(PosixFileSystemTest, AStoppedCopyLeavesNothing) {
    Spit(at("big"), std::string(8 << 20, 'b'));
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "to a new file");
        if (existing) Spit(at("dest"), "precious");
        int asked = 0;
        EXPECT_FALSE(files_.copyExpanding(at("big"), at("dest"), [&] { return ++asked == 2; }));
        EXPECT_EQ(asked, 2);
        std::set<std::string> expected{"big"};
        if (existing) expected.insert("dest");
        EXPECT_EQ(Entries(), expected);
        if (existing) {
            EXPECT_EQ(testing::ReadFile(at("dest")), "precious");
        }
    }
}

// While a write is under way its temporary file has no name where the file system allows it,
// so that a writer killed midway leaves nothing; elsewhere a short hidden one.
TEST_F(PosixFileSystemTest, TheTemporaryFileHasNoNameWhereTheFileSystemAllowsIt) {
    Spit(at("big"), std::string(4 << 20, 'b'));
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporaries" : "named temporaries");
        PosixFileSystem files(unnamed);
        std::set<std::string> during;
        ASSERT_TRUE(files.copyExpanding(at("big"), at("dest"), [&] {
            during = Entries();
            return false;
        }));
        if (unnamed) {
            EXPECT_EQ(during, (std::set<std::string>{"big"}));
        } else {
            ASSERT_EQ(during.size(), 2u);
            const std::string temporary = *during.rbegin() == "big" ? *during.begin() : "";
            EXPECT_EQ(temporary.substr(0, 4), ".vlt");
            EXPECT_LE(temporary.size(), 12u);
        }
        EXPECT_EQ(Entries(), (std::set<std::string>{"big", "dest"}));
        fs::remove(at("dest"));
    }
}

// Names of up to 255 bytes can be written: the temporary name beside them is short.
TEST_F(PosixFileSystemTest, LongDestinationNamesCanBeWritten) {
    Spit(at("source"), "copied");
    for (const bool unnamed : {true, false}) {
        PosixFileSystem files(unnamed);
        for (const std::size_t length : {248u, 251u, 255u}) {
            SCOPED_TRACE(std::to_string(length) + (unnamed ? " unnamed" : " named"));
            const std::string name = at(std::string(length, 'n'));
            ASSERT_TRUE(files.writeFile(name, "first"));
            ASSERT_TRUE(files.writeFile(name, "second"));
            EXPECT_EQ(testing::ReadFile(name), "second");
            ASSERT_TRUE(files.copyExpanding(at("source"), name, {}));
            EXPECT_EQ(testing::ReadFile(name), "copied");
            fs::remove(name);
        }
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"source"}));
}

TEST_F(PosixFileSystemTest, WritesKeepTheModeAndFollowSymbolicLinks) {
    Spit(at("real.ini"), "old");
    chmod(at("real.ini").c_str(), 0640);
    fs::create_symlink(at("real.ini"), at("link.ini"));
    ASSERT_TRUE(files_.writeFile(at("link.ini"), "new"));
    EXPECT_TRUE(fs::is_symlink(at("link.ini")));
    EXPECT_EQ(testing::ReadFile(at("real.ini")), "new");
    struct stat st {};
    ASSERT_EQ(stat(at("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// DEL's file removal: a read-only file (R) is kept, even for root; a writable one and a symbolic
// link (whatever it points to) are deleted.
TEST_F(PosixFileSystemTest, ReadOnlyFilesAreNotRemoved) {
    struct Case {
        const char* name;
        mode_t mode;
        bool removed;
    };
    for (const Case& c : {Case{"rw.txt", 0644, true}, Case{"ro.txt", 0444, false},
                          Case{"owner-ro.txt", 0466, false}, Case{"owner-only.txt", 0200, true}}) {
        SCOPED_TRACE(c.name);
        Spit(at(c.name), "kept?");
        chmod(at(c.name).c_str(), c.mode);
        EXPECT_EQ(files_.removeFile(at(c.name)), c.removed);
        EXPECT_EQ(fs::exists(at(c.name)), !c.removed);
    }
    fs::create_symlink(at("ro.txt"), at("link"));
    EXPECT_TRUE(files_.removeFile(at("link")));
    EXPECT_FALSE(fs::is_symlink(at("link")));
    EXPECT_EQ(testing::ReadFile(at("ro.txt")), "kept?");
}

TEST_F(PosixFileSystemTest, ListingReportsKindsRightsAndSizes) {
    Spit(at("ro.txt"), "12345");
    chmod(at("ro.txt").c_str(), 0444);
    fs::create_directory(at("sub"));
    mkfifo(at("pipe").c_str(), 0600);
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(files_.listDirectory(dir_.string(), entries));
    std::map<std::string, FileInfo> byName;
    for (const auto& e : entries)
        byName[e.name] = e.info;
    ASSERT_EQ(byName.size(), 5u);  // ".", "..", and the three
    EXPECT_EQ(byName["."].kind, FileKind::kDirectory);
    EXPECT_EQ(byName["sub"].kind, FileKind::kDirectory);
    EXPECT_EQ(byName["pipe"].kind, FileKind::kOther);
    EXPECT_EQ(byName["ro.txt"].kind, FileKind::kRegular);
    EXPECT_FALSE(byName["ro.txt"].ownerMayWrite);
    EXPECT_EQ(byName["ro.txt"].size, 5u);
}

// A writer killed with SIGKILL at any moment leaves the old file or the new one, never a part.
TEST_F(PosixFileSystemTest, AnIniWriteKilledMidwayLeavesAWholeFile) {
    const std::string ini = at("burst.ini");
    const std::string big(200000, 'v');
    ASSERT_TRUE(engine::WritePrivateProfileString(files_, "S", "k", "0" + big, ini));
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PosixFileSystem own;
            for (int n = 1;; ++n) {
                engine::WritePrivateProfileString(own, "S", "k", std::to_string(n % 10) + big, ini);
            }
        }
        usleep(static_cast<useconds_t>(2000 + round * 1500));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string value =
            engine::GetPrivateProfileString(files_, "S", "k", "", 300000, ini);
        ASSERT_EQ(value.size(), big.size() + 1) << "round " << round;
        EXPECT_EQ(value.substr(1), big);
        EXPECT_EQ(testing::ReadFile(ini), "[S]\nk=" + value + "\n");
    }
}

// "w1k7": writer 1's key 7 (built without a string sum, which GCC 12 misreads as -Wrestrict).
std::string KeyName(int writer, int key) {
    std::string name = "w";
    name += std::to_string(writer);
    name += 'k';
    name += std::to_string(key);
    return name;
}

// Two processes writing one INI file at once: each write reads, changes and replaces the file
// while the other waits, so no key is lost.
TEST_F(PosixFileSystemTest, ConcurrentIniWritersKeepEveryKey) {
    const std::string ini = at("shared.ini");
    constexpr int kWriters = 2;
    constexpr int kKeys = 200;
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            PosixFileSystem own;
            int failed = 0;
            for (int k = 0; k < kKeys; ++k) {
                if (!engine::WritePrivateProfileString(own, "S", KeyName(w, k), std::to_string(k),
                                                       ini)) {
                    ++failed;
                }
            }
            _exit(failed);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int kept = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeys; ++k) {
            kept += engine::GetPrivateProfileString(files_, "S", KeyName(w, k), "", 256, ini) ==
                    std::to_string(k);
        }
    }
    EXPECT_EQ(kept, kWriters * kKeys);
    EXPECT_EQ(Entries(), (std::set<std::string>{"shared.ini"}));
}

TEST(PosixSettingsDirectory, FollowsXdgConfigHome) {
    PosixFileSystem files;
    testing::ScopedEnv env;
    env.set("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(files.settingsDirectory(), "/somewhere/config/brenvik");
    env.set("XDG_CONFIG_HOME", "relative");  // not absolute: ignored
    env.set("HOME", "/home/ann");
    EXPECT_EQ(files.settingsDirectory(), "/home/ann/.config/brenvik");
}

}  // namespace
}  // namespace brenvik::platform
