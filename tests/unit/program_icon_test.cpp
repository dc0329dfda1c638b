// The first icon of a Windows program file, from small PE and NE files made here.
#include "desktop/dialog/program_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::desktop {
namespace {

void Put(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    if (s.size() < at + bytes) s.resize(at + bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutText(std::string& s, std::size_t at, std::string_view text) {
    if (s.size() < at + text.size()) s.resize(at + text.size(), '\0');
    s.replace(at, text.size(), text);
}

// An icon group of one 32 by 32 image of 32 bits, naming the image id.
std::string Group(std::uint32_t id, std::uint32_t bytes) {
    std::string g;
    Put(g, 0, 0, 2);
    Put(g, 2, 1, 2);
    Put(g, 4, 1, 2);
    Put(g, 6, 32, 1);
    Put(g, 7, 32, 1);
    Put(g, 10, 1, 2);
    Put(g, 12, 32, 2);
    Put(g, 14, bytes, 4);
    Put(g, 18, id, 2);
    return g;
}

// The .ico file of that image.
std::string Ico(std::string_view image) {
    std::string ico;
    Put(ico, 0, 0, 2);
    Put(ico, 2, 1, 2);
    Put(ico, 4, 1, 2);
    Put(ico, 6, 32, 1);
    Put(ico, 7, 32, 1);
    Put(ico, 10, 1, 2);
    Put(ico, 12, 32, 2);
    Put(ico, 14, static_cast<std::uint32_t>(image.size()), 4);
    Put(ico, 18, 22, 4);
    ico.append(image);
    return ico;
}

constexpr std::string_view kImage = "ICONDATA";

// A 32-bit program with one section of resources: an icon (id 1) and a group (id 7) naming it.
std::string Pe() {
    std::string f;
    PutText(f, 0, "MZ");
    Put(f, 0x3C, 0x40, 4);
    PutText(f, 0x40, std::string_view("PE\0\0", 4));
    const std::size_t coff = 0x44;
    Put(f, coff, 0x14C, 2);
    Put(f, coff + 2, 1, 2);     // one section
    Put(f, coff + 16, 224, 2);  // the optional header's size
    const std::size_t optional = coff + 20;
    Put(f, optional, 0x10B, 2);
    Put(f, optional + 92, 16, 4);
    Put(f, optional + 96 + 16, 0x1000, 4);  // the resource directory
    Put(f, optional + 96 + 20, 200, 4);
    const std::size_t section = optional + 224;
    PutText(f, section, ".rsrc");
    Put(f, section + 8, 0x200, 4);
    Put(f, section + 12, 0x1000, 4);
    Put(f, section + 16, 0x200, 4);
    Put(f, section + 20, 0x200, 4);
    const std::size_t r = 0x200;
    const auto dir = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
        Put(f, r + at + 14, 1, 2);
        Put(f, r + at + 16, id, 4);
        Put(f, r + at + 20, target, 4);
    };
    Put(f, r + 14, 2, 2);  // the types: icons, then groups
    Put(f, r + 16, 3, 4);
    Put(f, r + 20, 0x80000000u | 32, 4);
    Put(f, r + 24, 14, 4);
    Put(f, r + 28, 0x80000000u | 56, 4);
    dir(32, 1, 0x80000000u | 80);
    dir(56, 7, 0x80000000u | 104);
    dir(80, 0x409, 128);
    dir(104, 0x409, 144);
    Put(f, r + 128, 0x1000 + 160, 4);
    Put(f, r + 132, static_cast<std::uint32_t>(kImage.size()), 4);
    Put(f, r + 144, 0x1000 + 168, 4);
    Put(f, r + 148, 20, 4);
    PutText(f, r + 160, kImage);
    PutText(f, r + 168, Group(1, static_cast<std::uint32_t>(kImage.size())));
    f.resize(0x400, '\0');
    return f;
}

// A 16-bit program: resources in 16-byte units, an icon (id 1) at 0x100 and a group at 0x120.
std::string Ne() {
    std::string f;
    PutText(f, 0, "MZ");
    Put(f, 0x3C, 0x40, 4);
    PutText(f, 0x40, "NE");
    Put(f, 0x40 + 0x24, 0x40, 2);  // the resource table, from the NE header
    const std::size_t t = 0x80;
    Put(f, t, 4, 2);
    Put(f, t + 2, 0x8003, 2);
    Put(f, t + 4, 1, 2);
    Put(f, t + 10, 0x10, 2);
    Put(f, t + 12, 1, 2);
    Put(f, t + 16, 0x8001, 2);
    Put(f, t + 22, 0x800E, 2);
    Put(f, t + 24, 1, 2);
    Put(f, t + 30, 0x12, 2);
    Put(f, t + 32, 2, 2);
    Put(f, t + 36, 0x8005, 2);
    Put(f, t + 42, 0, 2);
    PutText(f, 0x100, "ICONDATAICONDATA");
    PutText(f, 0x120, Group(1, 16));
    f.resize(0x140, '\0');
    return f;
}

TEST(ProgramIcon, TheFirstIconOfPeAndNePrograms) {
    std::string ico;
    ASSERT_TRUE(FirstProgramIcon(Pe(), ico));
    EXPECT_EQ(ico, Ico(kImage));
    ASSERT_TRUE(FirstProgramIcon(Ne(), ico));
    EXPECT_EQ(ico, Ico("ICONDATAICONDATA"));
}

TEST(ProgramIcon, FilesWithoutAnIconOrCutShortGiveNone) {
    std::string ico;
    EXPECT_FALSE(FirstProgramIcon("", ico));
    EXPECT_FALSE(FirstProgramIcon("not a program at all, just text", ico));
    std::string noResources = Pe();
    Put(noResources, 0x44 + 20 + 96 + 16, 0, 4);
    EXPECT_FALSE(FirstProgramIcon(noResources, ico));
    std::string noGroup = Ne();
    Put(noGroup, 0x80 + 22, 0x8004, 2);  // the group's record becomes another type
    EXPECT_FALSE(FirstProgramIcon(noGroup, ico));
    // Every shorter file fails cleanly, wherever it is cut.
    for (const std::string& whole : {Pe(), Ne()}) {
        const std::size_t last = whole == Pe() ? 0x200 + 188 : 0x120 + 20;
        for (std::size_t n = 0; n < last; ++n)
            EXPECT_FALSE(FirstProgramIcon(std::string_view(whole).substr(0, n), ico)) << n;
    }
}

TEST(ProgramIcon, APictureOfAProgramFileShowsItsIcon) {
    testing::EngineFixture f;
    f.files.addFile("/prog.exe", Pe());
    f.files.addFile("/old.EXEC", Ne());
    f.files.addFile("/text.exe", "no program");
    f.Run(
        "WINDOW CREATEDLG, D, 0, 0, 9, 9, BITMAP(A;;;;;/prog.exe), BITMAP(B;;;;;/old.EXEC), "
        "BITMAP(C;;;;;/text.exe)\n");
    ASSERT_EQ(f.engine.state.errorCode, 0);
    const auto& controls = f.dialogs.open()->controls;
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0]->picture, "icon of " + std::to_string(Ico(kImage).size()) + " bytes");
    EXPECT_EQ(controls[1]->picture,
              "icon of " + std::to_string(Ico("ICONDATAICONDATA").size()) + " bytes");
    EXPECT_EQ(controls[2]->picture, "");
}

}  // namespace
}  // namespace brenvik::desktop
