// Make EXE's logic: the launcher's name, the icon check, the file written and what it holds,
// the refusals, the desktop entry of the applications menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "makeexe/desktop_entry.h"
#include "makeexe/launcher_image.h"
#include "makeexe/make_exe.h"
#include "tests/support/files.h"

namespace brenvik::makeexe {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Checks launcher making against the real built launcher and real directories, comparing whole
// files byte for byte instead of mocking the file system. The name, icon slot and quoting checks
// call their functions directly. The fixture's tests send a caption, an output directory and an
// optional icon file through MakeLauncher, then compare its Outcome with what is on disk. Each of
// these builds starts from LauncherImage(), which must stay unchanged from one to the next. One
// test also runs a written launcher, and the desktop entry tests end with an outside validator.
std::string ImageText() {
    const auto image = LauncherImage();
    return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// A 766-byte icon file whose image bytes count up from seed.
std::string IconFile(unsigned char seed) {
    std::string bytes(kIconFileSize, '\0');
    // The bytes before kIconImageStart stay zero. Values wrap at 256, and another seed shifts
    // every image byte, so two icons cannot be mistaken for each other.
    for (std::size_t i = kIconImageStart; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(seed + i);
    }
    return bytes;
}

// Slash, backslash and a drive's colon all end the directory part, and only then is the first dot
// looked for. So "/home/a.b/plain" keeps "plain", while "MY.TEST.VLT" gives "MY". A leading dot or
// a trailing slash leaves an empty name.
TEST(LauncherName, IsTheScriptsFileNameUpToItsFirstDot) {
    struct Case {
        const char* caption;
        const char* name;
    } const cases[] = {
        {"/work/REPORT.VLT", "REPORT"},
        {"MY.TEST.VLT", "MY"},
        {"C:\\WORK\\REPORT.VLT", "REPORT"},
        {"D:weekly.vlt", "weekly"},
        {"/home/a.b/plain", "plain"},
        {"/work/.hidden.vlt", ""},
        {"/work/dir/", ""},
        {"Untitled", "Untitled"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LauncherName(c.caption), c.name) << c.caption;
}

TEST(LauncherImage, IsTheBuiltLauncherWithTheProgramsIconInItsSlot) {
    EXPECT_EQ(ImageText(), ReadFile(VLRUN_PATH));
    const std::string ownIcon = ReadFile(std::string(BRENVIK_SOURCE_DIR) + "/data/brenvik.ico");
    ASSERT_EQ(ownIcon.size(), kIconFileSize);
    // The slot holds only the image part, so IconFileBytes has to put the header back before the
    // result can equal the whole 766-byte file.
    const std::vector<unsigned char> fromSlot = IconFileBytes(SlotIcon(LauncherImage()));
    EXPECT_EQ(std::string(fromSlot.begin(), fromSlot.end()), ownIcon);
}

// Scripts and icons live apart from the output, so a count of the files in out shows just what
// MakeLauncher left there.
struct MakeLauncherTest : ::testing::Test {
    TempDir scripts{"brenvik-scripts"};
    TempDir out{"brenvik-out"};

    // An empty iconFile means no icon was chosen, and the image's own icon stays.
    Outcome make(const std::string& caption, const std::string& iconFile = {}) {
        return MakeLauncher({caption, out.path(), iconFile}, LauncherImage());
    }
    // Counts direct entries only: a directory counts as one, whatever it holds.
    std::size_t filesIn(const std::string& dir) {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                      std::filesystem::directory_iterator()));
    }
};

TEST_F(MakeLauncherTest, WritesTheLauncherIntoTheGivenDirectoryWithTheIconInItsSlotOnly) {
    const std::string icon = scripts.write("mine.ico", IconFile(7));
    const Outcome made = make(scripts.file("REPORT.VLT"), icon);
    ASSERT_TRUE(made.written()) << made.warning;
    EXPECT_EQ(made.path, out.file("REPORT"));
    const std::string written = ReadFile(made.path);
    const std::string image = ImageText();
    // Must stop the test on a mismatch, because the loop below indexes both strings by the image's
    // size.
    ASSERT_EQ(written.size(), image.size());
    for (std::size_t i = 0; i < image.size(); ++i) {
        const bool inSlot = i >= kIconSlotOffset && i < kIconSlotOffset + kIconImageSize;
        if (!inSlot) {
            ASSERT_EQ(written[i], image[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(written.substr(kIconSlotOffset, kIconImageSize), IconFile(7).substr(kIconImageStart));
    struct stat info {};
    ASSERT_EQ(stat(made.path.c_str(), &info), 0);
    // The mask takes in the set-user-ID, set-group-ID and sticky bits too, so none of them may be
    // set.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(filesIn(out.path()), 1u) << "a temporary file was left behind";
}

TEST_F(MakeLauncherTest, WithoutAnIconTheLauncherIsTheImageAsBuilt) {
    const Outcome made = make(scripts.file("MY.TEST.VLT"));
    ASSERT_TRUE(made.written()) << made.warning;
    EXPECT_EQ(made.path, out.file("MY"));
    EXPECT_EQ(ReadFile(made.path), ImageText());
    // A launcher made with an icon first does not change what the next one carries.
    ASSERT_TRUE(make(scripts.file("A.VLT"), scripts.write("a.ico", IconFile(1))).written());
    // B would carry A's icon if the slot had been patched in the shared image instead of in a
    // copy.
    ASSERT_TRUE(make(scripts.file("B.VLT")).written());
    EXPECT_EQ(ReadFile(out.file("B")), ImageText());
}

TEST_F(MakeLauncherTest, ReplacesAnEarlierLauncher) {
    out.write("REPORT", "old");
    ASSERT_TRUE(make("REPORT.VLT").written());
    EXPECT_EQ(ReadFile(out.file("REPORT")), ImageText());
}

TEST_F(MakeLauncherTest, RefusesAnIconFileThatIsNot766BytesLongAndWritesNothing) {
    const std::string big = scripts.write("big.ico", std::string(2238, 'x'));
    // One byte short, 765, to test the limit right below the accepted size.
    const std::string small = scripts.write("small.ico", IconFile(0).substr(1));
    for (const std::string& icon : {big, small, scripts.file("missing.ico"), scripts.path()}) {
        const Outcome made = make(scripts.file("REPORT.VLT"), icon);
        EXPECT_EQ(made.warning, kWrongIconFile) << icon;
        EXPECT_EQ(filesIn(out.path()), 0u) << icon;
    }
}

TEST_F(MakeLauncherTest, RefusesTheScriptsOwnNameAndAnEmptyNameAndLeavesTheScript) {
    // A script saved without an extension in the directory the launcher would go to.
    const std::string script = out.write("REPORT", "INFO hello\n");
    // The launcher for this caption would be out/REPORT, which is the script itself, so writing it
    // would destroy the script.
    const Outcome same = make(script);
    EXPECT_FALSE(same.written());
    EXPECT_NE(same.warning.find("REPORT"), std::string::npos) << same.warning;
    EXPECT_EQ(ReadFile(script), "INFO hello\n");
    const Outcome empty = make(out.file(".vlt"));
    EXPECT_FALSE(empty.written());
    EXPECT_EQ(filesIn(out.path()), 1u);
}

TEST_F(MakeLauncherTest, AFailedWriteIsReportedWithItsReason) {
    const Outcome made = MakeLauncher({"REPORT.VLT", out.file("no/such/dir"), {}}, LauncherImage());
    EXPECT_FALSE(made.written());
    EXPECT_NE(made.warning.find("No such file or directory"), std::string::npos) << made.warning;
    // A directory in the way is not replaced.
    std::filesystem::create_directories(out.file("REPORT/inside"));
    // REPORT is now a directory that is not empty. The count of 1 below is that directory, so the
    // failed attempt left no temporary file beside it.
    EXPECT_FALSE(make("REPORT.VLT").written());
    EXPECT_TRUE(std::filesystem::is_directory(out.file("REPORT/inside")));
    EXPECT_EQ(filesIn(out.path()), 1u);
}

TEST_F(MakeLauncherTest, TheWrittenLauncherRunsVeltraOnItsScript) {
    // A veltra stand-in that records its working directory and arguments.
    const std::string bin = scripts.file("bin");
    std::filesystem::create_directories(bin);
    const std::string record = scripts.file("record");
    scripts.write("bin/veltra", "#!/bin/sh\n{ pwd -P; echo \"$@\"; } >" + record + "\n");
    std::filesystem::permissions(bin + "/veltra", std::filesystem::perms::owner_all);
    const Outcome made = make(scripts.file("REPORT.VLT"));
    ASSERT_TRUE(made.written()) << made.warning;
    // Written only after the launcher was made: the script need not exist at that time.
    out.write("REPORT.VLT", "INFO hello\n");
    const std::string command =
        "cd / && env -u DISPLAY PATH=" + bin + ":/usr/bin:/bin " + made.path + " one two";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string where = std::filesystem::canonical(out.path()).string();
    // The launcher's own name comes after "--", so veltra never reads it as an option.
    EXPECT_EQ(ReadFile(record), where + "\n-- REPORT one two\n");
}

// The whole path goes in double quotes, a backslash precedes each dollar sign, backquote, double
// quote and backslash, and a percent sign is doubled because a single one starts a field code.
TEST(DesktopEntry, ExecQuotesTheLaunchersPathForDesktopFileReaders) {
    struct Case {
        const char* path;
        const char* exec;
    } const cases[] = {
        {"/home/u/REPORT", "\"/home/u/REPORT\""},
        {"/home/u/my scripts/R", "\"/home/u/my scripts/R\""},
        {"/x/100%/R", "\"/x/100%%/R\""},
        {"/x/$HOME/`a`/\"q\"", "\"/x/\\$HOME/\\`a\\`/\\\"q\\\"\""},
        {"/x/back\\slash", "\"/x/back\\\\slash\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecArgument(c.path), c.exec) << c.path;
    // A second, separate layer of escaping, for values in the file: backslash, newline, tab and a
    // leading blank, which readers would otherwise drop.
    EXPECT_EQ(EscapeValue("a\\b\nc\td"), "a\\\\b\\nc\\td");
    EXPECT_EQ(EscapeValue(" lead"), "\\slead");
}

TEST(DesktopEntry, PassesTheValidatorAndNamesTheLauncher) {
    TempDir dir;
    const std::string launcher = dir.file("100% $sure \\ R");
    const std::string text = DesktopEntryText("R", launcher, dir.file("R.png"));
    EXPECT_NE(text.find("Exec=\"" + dir.path() + "/100%% \\\\$sure \\\\\\\\ R\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Path=" + dir.path() + "\n"), std::string::npos) << text;
    const std::string entry = dir.file("data/applications/brenvik-R.desktop");
    // An empty string means success. The directories data/applications are not made here, so
    // WriteTextFile has to create them.
    ASSERT_EQ(WriteTextFile(entry, text), "");
    EXPECT_EQ(ReadFile(entry), text);
    // The checks on the text have run by now, so a machine without the validator skips only the
    // last step.
    if (std::system("command -v desktop-file-validate >/dev/null") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed (tools/install-deps)";
    }
    const std::string validate = "desktop-file-validate '" + entry + "'";
    EXPECT_EQ(std::system(validate.c_str()), 0);
}

TEST(DesktopEntry, PathsFollowTheUsersDataDirectory) {
    EXPECT_EQ(DesktopEntryPath("/d", "R"), "/d/applications/brenvik-R.desktop");
    EXPECT_EQ(MenuIconPath("/d", "R"), "/d/icons/hicolor/32x32/apps/brenvik-R.png");
}

}  // namespace
}  // namespace brenvik::makeexe
