// Window control against a fake desktop: the title lookup, the WINDOW command with its
// sub-commands and errors, the geometry parameters, @WINEXISTS and @WINPOS.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/windows/window_control.h"
#include "engine/error_codes.h"
#include "engine/run_control.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"
#include "tests/support/fake_run_view.h"

namespace brenvik::desktop {
namespace {

using platform::WindowRect;
using testing::EngineFixture;

// Matching works on code points, so the UTF-8 literals are decoded first: "日本" arrives as two
// characters, not six bytes, and length limits count characters.
std::u32string U(std::string_view utf8) {
    return engine::DecodeExternal(utf8);
}

TEST(WindowTitles, MatchTheBeginningWithoutCaseOfAToZ) {
    // 126 characters is the longest search text that can match. The title may be longer, but a
    // search text of 127 fails even against an identical title.
    const std::string t126(126, 'x');
    struct Case {
        std::string title;
        std::string search;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"Notepad - (Untitled)", "Note", true},
        {"Notepad - (Untitled)", "notepad", true},
        {"Notepad - (Untitled)", "NOTEPAD - (UNTITLED)", true},
        {"Notepad - (Untitled)", "Untitled", false},  // only the beginning counts
        {"Note", "Notepad", false},                   // a shorter title never matches
        {"Calc", "", true},
        {"Émile", "émile", false},  // only a..z fold
        {"straße", "STRASSE", false},
        {"日本語のウィンドウ", "日本", true},
        {"[x] @{}", "[X] @{}", true},
        {"[x]", "{X}", false},  // [ and { differ by 32 as well, yet stay distinct
        {t126, t126, true},
        {t126 + "yz", t126, true},
        {t126 + "y", t126 + "y", false},  // the 127th character takes no part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleMatches(U(c.title), U(c.search)), c.matches)
            << "'" << c.title << "' / '" << c.search << "'";
    }
}

// Windows are added front to back and their ids play no part in the order: "calc" fits both 3 and
// 5, and 3 wins because it was added earlier. An id of 0 means no match.
TEST(WindowLookup, FindsTheFrontMostMatchAndNothingWithoutADesktop) {
    EngineFixture f;
    f.windows.add(7, "Terminal");
    f.windows.add(3, "CALCULATOR");
    f.windows.add(5, "calc (2)");
    f.windows.add(9, std::string(130, 'w'));
    EXPECT_EQ(FindWindowByTitle(f.engine, engine::TextFromUtf8("calc")), 3u);
    EXPECT_EQ(FindWindowByTitle(f.engine, engine::TextFromUtf8("CALC (")), 5u);
    EXPECT_EQ(FindWindowByTitle(f.engine, engine::TextFromUtf8("Nothing")), 0u);
    EXPECT_EQ(FindWindowByTitle(f.engine, engine::TextFromUtf8(std::string(126, 'w'))), 9u);
    EXPECT_EQ(FindWindowByTitle(f.engine, engine::TextFromUtf8(std::string(127, 'w'))), 0u);

    // A null window interface stands for a machine without a desktop, so both the lookup and the
    // command have to cope with it.
    f.engine.platform.windows = nullptr;
    EXPECT_EQ(FindWindowByTitle(f.engine, engine::TextFromUtf8("calc")), 0u);
    f.SetLine("WINDOW ACTIVATE,calc");
    // "WINDOW " fills offsets 0 to 6, so the parameters start at offset 7. The table tests below
    // put the parameters alone on the line and need no such step.
    f.engine.scan.scanPos = 7;
    CmdWindow(f.engine);
    EXPECT_FALSE(f.engine.state.okFlag);
    EXPECT_EQ(f.engine.state.errorCode, 0);
}

// Runs "WINDOW params" against two windows, "Calculator" (id 1, in front) and "Calendar" (id 2).
struct CommandCase {
    std::string params;
    int error;
    // The flag stays true in the error rows too; in these tables only a title that no window
    // matches turns it false.
    bool ok;
    std::vector<std::string> ops;  // what was done to the windows
};

// Each case gets a fresh fixture, because the flag, the error code and the log of operations would
// otherwise carry over. The iconic state applies to Calculator alone.
void RunCommandCases(const std::vector<CommandCase>& cases, bool iconic = false) {
    for (const CommandCase& c : cases) {
        EngineFixture f;
        // The rectangle is left, top, width, height, whereas the POSITION parameters name the top
        // before the left.
        f.windows.add(1, "Calculator", {100, 50, 400, 300}).iconic = iconic;
        f.windows.add(2, "Calendar", {10, 20, 200, 100});
        f.SetLine(c.params);
        CmdWindow(f.engine);
        EXPECT_EQ(f.engine.state.errorCode, c.error) << c.params;
        EXPECT_EQ(f.engine.state.okFlag, c.ok) << c.params;
        // The whole list is compared, so an extra or repeated operation fails as well, and an
        // empty list proves that no window was touched.
        EXPECT_EQ(f.windows.ops, c.ops) << c.params;
    }
}

// A sub-command may be cut short, as MAX and H show, and its case does not matter. "cal" fits both
// windows and reaches id 1; "CALE" is needed to get past it to Calendar.
TEST(WindowCommand, SubCommandsActOnTheFrontMostMatch) {
    RunCommandCases({
        {"ACTIVATE,cal", 0, true, {"raise 1"}},
        {"activate,CALE", 0, true, {"raise 2"}},
        {"MAXIMIZE,cal", 0, true, {"show 1 maximized"}},
        {"MAX,cal", 0, true, {"show 1 maximized"}},
        {"ICONIZE,cal", 0, true, {"show 1 minimized"}},
        {"NORMAL,cal", 0, true, {"show 1 normal"}},
        {"HIDE,cal", 0, true, {"show 1 hide"}},
        {"H,cal", 0, true, {"show 1 hide"}},
        {"ONTOP,cal", 0, true, {"topmost 1"}},
        {"CLOSE,calendar", 0, true, {"close 2"}},
        {"CLOSEND,cal", 0, true, {"close 1"}},  // runs on from CLOSE into the next entry
        // No window: no error, the flag tells.
        {"MAXIMIZE,Notepad", 0, false, {}},
        {"CLOSE,Calculators", 0, false, {}},
        {"POSITION,Notepad,1,2,3,4", 0, false, {}},
    });
    // A minimised window is restored rather than raised.
    RunCommandCases({{"ACTIVATE,calc", 0, true, {"show 1 restore"}}}, true);
}

// A window that the desktop tells of but gives no control over (GNOME's accessibility tree while
// Brenvik's extension is off) exists for @WINEXISTS, but no sub-command acts on it.
TEST(WindowCommand, AWindowWithoutControlIsFoundButNotActedOn) {
    for (const std::string params :
         {"ACTIVATE,calc", "MAXIMIZE,calc", "ICONIZE,calc", "NORMAL,calc", "HIDE,calc",
          "ONTOP,calc", "CLOSE,calc", "POSITION,calc,1,2,3,4", "SEND,calc,abc"}) {
        EngineFixture f;
        f.windows.add(1, "Calculator").controllable = false;
        testing::ExpectCall(f, "@WINEXISTS(calc)", "1", true, 0);
        f.SetLine(params);
        CmdWindow(f.engine);
        EXPECT_EQ(f.engine.state.errorCode, 0) << params;
        EXPECT_FALSE(f.engine.state.okFlag) << params;
        EXPECT_EQ(f.windows.ops, std::vector<std::string>{}) << params;
        EXPECT_EQ(f.windows.keys, "") << params;
    }
}

// Both texts must be non-empty before the sub-command's name is judged. The tail of a name is
// refused, such as TOP out of ONTOP. In the POSITION row the failing call leaves the top at 0 and
// the 1 becomes the left, hence "1,0"; the size is not given and stays 400x300.
TEST(WindowCommand, ErrorsOfTheFrame) {
    RunCommandCases({
        {"ACTIVATE,", engine::kMissingParameter, true, {}},
        {"NONSENSE,", engine::kMissingParameter, true, {}},  // the title is checked first
        {",cal", engine::kMissingParameter, true, {}},
        {"TOP,cal", engine::kInvalidCommandParameter, true, {}},
        {"END,cal", engine::kInvalidCommandParameter, true, {}},
        {"SHOW,cal", engine::kInvalidCommandParameter, true, {}},
        {"ACTIVATEX,cal", engine::kInvalidCommandParameter, true, {}},
        // An error of the parameters stands; the texts they gave are acted on.
        {"@NOSUCH(),cal", engine::kInvalidFunction, true, {}},
        {"ACTIVATE,calc@SYSINFO(S)", engine::kInvalidFunctionArgument, true, {"raise 1"}},
        {"POSITION,calc,@SYSINFO(S),1",
         engine::kInvalidFunctionArgument,
         true,
         {"move 1 1,0 400x300"}},
        // CREATEDLG goes to the dialog layer, which reads the rest of the line.
        {"CREATEDLG,My dialog,10,10,100,100,NOSUCH", engine::kInvalidCommandParameter, true, {}},
    });
}

// Parameters run top, left, width, height, but the log shows left,top and then the size, so
// "5,6,7,8" gives "6,5 7x8". A top or left of -1 keeps the old value, and "*" reads as -1. One
// that is missing reads as 0 and does move the window. A width or height of 0 or below keeps the
// old size.
TEST(WindowCommand, PositionKeepsWhatIsNotGiven) {
    // Calculator's frame: left 100, top 50, 400 by 300.
    RunCommandCases({
        {"POSITION,calc,10", 0, true, {"move 1 0,10 400x300"}},
        {"POSITION,calc,-1,-1,300,200", 0, true, {"move 1 100,50 300x200"}},
        {"POSITION,calc,*,*,0,-5", 0, true, {"move 1 100,50 400x300"}},
        {"POSITION,calc,5,6,7,8", 0, true, {"move 1 6,5 7x8"}},
        {"POSITION,calc,$10,,x", 0, true, {"move 1 0,16 400x300"}},
        {"POSITION,calc", 0, true, {"move 1 0,0 400x300"}},
    });
}

// Numbers wrap to 16 bits: 70000 - 65536 = 4464, and 65535 becomes -1, the same value that text
// which is no number gives. -32767 also comes out as -1, while -32768 is kept. Missing numbers are
// 0.
TEST(WindowCommand, ReadGeometryTakesSigned16BitNumbers) {
    struct Case {
        std::string params;
        std::array<std::int16_t, 4> values;
    };
    const std::vector<Case> cases = {
        {"1,2,3,4", {1, 2, 3, 4}},
        {" -7 , +8 ,$1F,", {-7, 8, 31, 0}},
        {"*,abc,-32767,", {-1, -1, -1, 0}},
        {"70000,-32768,32767,65535", {4464, -32768, 32767, -1}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.SetLine(c.params);
        EXPECT_EQ(ReadGeometry(f.engine), c.values) << c.params;
    }
}

// For a missing window @WINEXISTS leaves the flag true and @WINPOS clears it, both with an empty
// result. A bad item on an existing window gives -32767 and error 13 instead.
TEST(WindowFunctions, WinExistsAndWinPos) {
    struct Case {
        std::string text;
        std::string result;
        bool ok;
        int error;
    };
    const std::vector<Case> cases = {
        {"@WINEXISTS(calc)", "1", true, 0},
        {"@WINEXISTS(CALENDAR)", "1", true, 0},
        {"@WINEXISTS(Notepad)", "", true, 0},
        {"@WINPOS(calc,left)", "-20", true, 0},
        {"@WINPOS(calc,TOP)", "-5", true, 0},
        {"@WINPOS(calc,width)", "640", true, 0},
        {"@WINPOS(calc,HEIGHT)", "480", true, 0},
        {"@WINPOS(calc,h)", "480", true, 0},
        {"@WINPOS(calc,t)", "-5", true, 0},  // LEFT's last letter, where TOP begins
        {"@WINPOS(calc,o)", "-32767", false, 13},
        {"@WINPOS(calc,EFT)", "-32767", false, 13},  // a position that is no item's
        {"@WINPOS(calc,)", "-32767", false, 13},     // the empty item as well
        {"@WINPOS(calc,size)", "-32767", false, 13},
        {"@WINPOS(Notepad,left)", "", false, 0},
        {"@WINPOS(Notepad,size)", "", false, 0},  // the item counts only for a window
    };
    for (const Case& c : cases) {
        EngineFixture f;
        // Four different values, two of them negative, so that a mixed-up item or a lost sign
        // shows in the result.
        f.windows.add(1, "Calculator", {-20, -5, 640, 480});
        f.windows.add(2, "Calendar");
        testing::ExpectCall(f, c.text, c.result, c.ok, c.error);
    }
}

TEST(WindowFunctions, NothingIsFoundWithoutADesktop) {
    EngineFixture f;
    f.engine.platform.windows = nullptr;
    // The brackets make the empty result visible in the expanded text.
    EXPECT_EQ(f.Param("[@WINEXISTS(x)]"), "[]");
    EXPECT_EQ(f.Param("[@WINPOS(x,left)]"), "[]");
    // The cleared flag comes from @WINPOS, the later call; @WINEXISTS does not clear it when
    // nothing is found.
    EXPECT_FALSE(f.engine.state.okFlag);
    EXPECT_EQ(f.engine.state.errorCode, 0);
}

TEST(WindowShowCommands, RunFamilyShowsTheFirstWindowOfTheProgram) {
    EngineFixture f;
    f.script =
        engine::TextScript::FromBytes("RUN prog\nRUNH prog\nRUNM prog\nRUNZ prog\nPRINT doc.txt\n");
    testing::FakeRunView view;
    engine::RunControl control(f.engine, view);
    control.startUnattended();
    // The timer is ticked by hand to drive the run. The limit of 100 ticks turns a script that
    // never quits into a failed check instead of a hang.
    for (int i = 0; i < 100 && !view.quitPosted && f.timer.enabled(); ++i)
        f.timer.tickNow();
    // This has to be an ASSERT: the handles below are read by index up to 4, which would run past
    // the end of a shorter list.
    ASSERT_EQ(f.programs.started.size(), 5u);
    const auto h = [&f](int i) { return std::to_string(f.programs.started[i].handle); };
    // The plain RUN, index 0, leaves no entry. PRINT, index 4, hides its program's window just as
    // RUNH does.
    EXPECT_EQ(f.windows.ops,
              (std::vector<std::string>{
                  "first window of " + h(1) + " hide", "first window of " + h(2) + " maximized",
                  "first window of " + h(3) + " minimized", "first window of " + h(4) + " hide"}));
}

}  // namespace
}  // namespace brenvik::desktop
