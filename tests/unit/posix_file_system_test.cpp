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
#include <map>
#include <sstream>
#include <string>

#include "engine/profile.h"
#include "platform/linux/posix_file_system.h"
#include "tests/support/files.h"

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

class PosixFileSystemTest : public ::testing::Test {
  protected:
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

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
    ASSERT_TRUE(files_.copyExpanding(at("report.tx_"), at("report.txt")));
    EXPECT_EQ(testing::ReadFile(at("report.txt")), text);

    std::string binary;
    for (int i = 0; i < 70000; ++i)
        binary += static_cast<char>((i * 7) & 0xFF);
    Spit(at("plain.bin"), binary);
    ASSERT_TRUE(files_.copyExpanding(at("plain.bin"), at("copy.bin")));
    EXPECT_EQ(testing::ReadFile(at("copy.bin")), binary);

    // A copy over an existing file replaces it.
    ASSERT_TRUE(files_.copyExpanding(at("plain.bin"), at("report.txt")));
    EXPECT_EQ(testing::ReadFile(at("report.txt")), binary);
}

TEST_F(PosixFileSystemTest, AFailedCopyLeavesNoPartialFileAndTheOldDestination) {
    Spit(at("dest.txt"), "precious");
    // A damaged SZDD file: the header promises more than the data holds.
    std::string damaged = EncodeSzdd(std::string(5000, 'x'));
    damaged.resize(20);
    Spit(at("damaged.tx_"), damaged);
    struct Case {
        std::string from, to;
    } cases[] = {
        {at("missing.txt"), at("dest.txt")},
        {dir_.string(), at("dest.txt")},  // a directory is no source
        {at("dest.txt"), at("no/such/dir/x.txt")},
        {at("dest.txt"), dir_.string()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(files_.copyExpanding(c.from, c.to)) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(testing::ReadFile(at("dest.txt")), "precious");
    // The damaged file either expands to what it holds or fails; it never leaves litter.
    const bool copied = files_.copyExpanding(at("damaged.tx_"), at("dest.txt"));
    if (!copied) {
        EXPECT_EQ(testing::ReadFile(at("dest.txt")), "precious");
    }
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "only dest.txt and damaged.tx_ are left";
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

TEST(PosixSettingsDirectory, FollowsXdgConfigHome) {
    PosixFileSystem files;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(files.settingsDirectory(), "/somewhere/config/brenvik");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(files.settingsDirectory(), "/home/ann/.config/brenvik");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    if (old) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace brenvik::platform
