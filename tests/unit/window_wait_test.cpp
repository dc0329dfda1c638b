// Waiting for windows and colours against a fake desktop: WINDOW WAIT, WAITACTIVE, WAITCLOSE and
// WAITCOLOR end when the desktop tells of the change or at the time-out, @OK telling which; Stop
// ends them; the seconds and colours they read; @PIXEL; and the sub-command words of WINDOW and
// the function names, which the new words leave as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/screen/pixel.h"
#include "desktop/windows/window_control.h"
#include "desktop/windows/window_wait.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/run_control.h"
#include "functions/catalogue.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_run_view.h"

namespace brenvik::desktop {
namespace {

using Texts = std::vector<std::string>;

// Joins the test base with the engine fixture, so the test bodies reach the fake windows, screen,
// timer and message box as their own members.
class WindowWaitTest : public ::testing::Test, public testing::EngineFixture {
  protected:
    // Declared before control, which is constructed with it; members are built in the order of
    // their declaration. The engine comes from a base class and exists before both.
    testing::FakeRunView view;
    engine::RunControl control{engine, view};

    WindowWaitTest() {
        control.startInteractive();
        engine.state.breakLine = -1;
    }

    // Returns when the script has ended or a wait has begun. From there on a test moves things
    // itself, through the fake timer and the news of windowWatch.
    void Start(std::string_view script) {
        Load(script);
        control.start();
    }

    // The scripts report @OK through INFO, so this list shows both how each wait ended and how far
    // the run got.
    Texts Shown() const {
        Texts texts;
        for (const auto& box : messageBox.shown)
            texts.push_back(box.text);
        return texts;
    }
};

// A wait, what is on the desktop when it starts, and what changes while it waits.
struct WaitCase {
    std::string name;
    // Each line ends in 5 seconds, on which the 5000 and 4999 ms of the tests below rest.
    std::string line;
    std::function<void(testing::EngineFixture&)> before;
    std::function<void(testing::EngineFixture&)> change;
};

std::vector<WaitCase> WaitCases() {
    using F = testing::EngineFixture;
    return {
        {"a window comes", "WINDOW WAIT, calc, 5", [](F&) {},
         [](F& f) { f.windows.add(3, "Calculator"); }},
        {"a window becomes the active one", "WINDOW WAITACTIVE, calc, 5",
         [](F& f) {
             // The window is there already but another one is active, so its mere existence must
             // not end the wait.
             f.windows.add(3, "Calculator");
             f.windowWatch.active = 9;
             f.windowWatch.activeTitle = "Terminal";
         },
         [](F& f) {
             f.windowWatch.active = 3;
             f.windowWatch.activeTitle = "Calculator";
         }},
        {"a window goes", "WINDOW WAITCLOSE, calc, 5", [](F& f) { f.windows.add(3, "Calculator"); },
         [](F& f) { f.windows.windows.clear(); }},
        {"a window shows a colour", "WINDOW WAITCOLOR, calc, 10, 20, 00ff80, 5",
         [](F& f) {
             f.windows.add(3, "Calculator", {100, 50, 400, 300});
         },
         // 10 down and 20 across from the frame's corner at left 100, top 50.
         [](F& f) { f.screen.paint(120, 60, 0x00FF80); }},
    };
}

// News from the desktop does not resume the script directly. It makes the wait look at its
// condition again; if that holds, the timer is set to 0 ms, and the tick then runs the next line.
TEST_F(WindowWaitTest, EndsWhenTheDesktopTellsOfTheChangeWithOkSet) {
    for (const WaitCase& c : WaitCases()) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what the previous one left on the desktop and in the
        // message box has to go first.
        windows.windows.clear();
        screen.painted.clear();
        messageBox.shown.clear();
        c.before(*this);
        Start(c.line + "\nINFO ok=@OK()");
        ASSERT_TRUE(engine.state.waiting);
        EXPECT_TRUE(timer.enabled());
        // The same timer serves as the time-out while the run waits.
        EXPECT_EQ(timer.interval(), 5000);
        EXPECT_TRUE(windowWatch.watching());
        // A change that does not bring the condition leaves the run waiting.
        windowWatch.change();
        // The condition was looked at and did not hold, so the pending tick is still the time-out
        // and not the immediate one.
        EXPECT_EQ(timer.interval(), 5000);
        // The desktop is altered first and the news sent after it, because the wait looks at the
        // desktop when it is told.
        c.change(*this);
        windowWatch.change();
        // The run goes on at the next tick, which is due at once.
        EXPECT_TRUE(timer.enabled());
        EXPECT_EQ(timer.interval(), 0);
        timer.tickNow();
        EXPECT_EQ(Shown(), Texts{"ok=1"});
        // Both watches have to be off after each kind of wait, whichever of them it used.
        EXPECT_FALSE(windowWatch.watching());
        EXPECT_FALSE(screen.watching());
        EXPECT_TRUE(view.idle());
    }
}

TEST_F(WindowWaitTest, EndsAtTheTimeOutWithOkClear) {
    for (const WaitCase& c : WaitCases()) {
        SCOPED_TRACE(c.name);
        windows.windows.clear();
        screen.painted.clear();
        messageBox.shown.clear();
        c.before(*this);
        Start(c.line + "\nINFO ok=@OK()");
        ASSERT_TRUE(engine.state.waiting);
        // One millisecond short of the time-out nothing has been shown; the next one ends the
        // wait.
        timer.advance(4999);
        EXPECT_TRUE(Shown().empty());
        timer.advance(1);
        // @OK gives an empty text when the flag is clear, so nothing follows the equals sign.
        EXPECT_EQ(Shown(), Texts{"ok="});
        EXPECT_FALSE(windowWatch.watching());
        // What comes after the wait has ended does not resume anything.
        c.change(*this);
        windowWatch.change();
        EXPECT_FALSE(timer.enabled());
        EXPECT_TRUE(view.idle());
    }
}

// The condition is looked at before a wait begins. All four lines pass within Start, without a
// tick or news, and even WAITACTIVE without a time-out goes straight on. WAITCLOSE holds because
// no window is called Terminal.
TEST_F(WindowWaitTest, GoesOnAtOnceWhenTheConditionHoldsAlready) {
    windows.add(3, "Calculator", {100, 50, 400, 300});
    windowWatch.active = 3;
    windowWatch.activeTitle = "Calculator";
    // The key is across, then down: 100 + 20 and 50 + 10. The command takes the two offsets the
    // other way round, down first.
    screen.painted[{120, 60}] = 0x00FF80;
    Start(
        "WINDOW WAIT, calc, 5\nINFO a=@OK()\nWINDOW WAITACTIVE, CALC\nINFO b=@OK()\n"
        "WINDOW WAITCOLOR, calc, 10, 20, 00FF80, 1\nINFO c=@OK()\n"
        "WINDOW WAITCLOSE, Terminal, 0.5\nINFO d=@OK()");
    EXPECT_EQ(Shown(), (Texts{"a=1", "b=1", "c=1", "d=1"}));
    EXPECT_FALSE(engine.state.waiting);
    EXPECT_FALSE(windowWatch.watching());
}

TEST_F(WindowWaitTest, AFractionOfASecondAndNoTimeOut) {
    Start("WINDOW WAIT, calc, 0.7\nINFO a=@OK()\nWINDOW WAIT, calc\nINFO b=@OK()");
    // The fraction is kept to the millisecond: 0.7 seconds is 700.
    EXPECT_EQ(timer.interval(), 700);
    timer.advance(700);
    EXPECT_EQ(Shown(), Texts{"a="});
    // Without seconds only the window (or Stop) ends the wait.
    EXPECT_TRUE(engine.state.waiting);
    // The second wait has no time-out, so the run is waiting with the timer off. It is the news
    // below that turns the timer on for the tick.
    EXPECT_FALSE(timer.enabled());
    windows.add(3, "Calculator");
    windowWatch.change();
    timer.tickNow();
    EXPECT_EQ(Shown(), (Texts{"a=", "b=1"}));
}

TEST_F(WindowWaitTest, ZeroSecondsLooksOnceAndADesktopThatTellsNothingDoesNotWait) {
    // Zero seconds is not the same as no seconds: the condition is tested once and the script goes
    // on with the result.
    Start("WINDOW WAIT, calc, 0\nINFO a=@OK()");
    EXPECT_EQ(Shown(), Texts{"a="});
    EXPECT_FALSE(engine.state.waiting);
    messageBox.shown.clear();
    // Without news nothing would end a wait early, so a single look decides here too, despite the
    // 5 seconds. No Calculator is there: WAIT fails and WAITCLOSE succeeds.
    windowWatch.available = false;
    Start("WINDOW WAIT, calc, 5\nINFO a=@OK()\nWINDOW WAITCLOSE, calc, 5\nINFO b=@OK()");
    EXPECT_EQ(Shown(), (Texts{"a=", "b=1"}));
}

// With no line after it there is nothing to resume, so the run ends at once instead of holding for
// 5 seconds.
TEST_F(WindowWaitTest, AWaitOnTheLastLineDoesNotWait) {
    Start("INFO a\nWINDOW WAIT, calc, 5");
    EXPECT_FALSE(engine.state.waiting);
    EXPECT_FALSE(timer.enabled());
    EXPECT_TRUE(view.idle());
    // The first news of the desktop finds nobody waiting and ends the watch.
    windowWatch.change();
    EXPECT_FALSE(windowWatch.watching());
    EXPECT_FALSE(timer.enabled());
}

// A stop resumes the waiting run at once. The line after the wait is still carried out before the
// stop takes hold, which is why "after" is shown and "never" is not.
TEST_F(WindowWaitTest, StopEndsTheWaitAtOnce) {
    Start("WINDOW WAIT, calc\nINFO after\nINFO never");
    ASSERT_TRUE(engine.state.waiting);
    control.stop();
    EXPECT_FALSE(engine.state.waiting);
    EXPECT_FALSE(windowWatch.watching());
    EXPECT_EQ(Shown(), Texts{"after"});
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0].message, "Stopped by user");
    // The window that comes later resumes nothing.
    windows.add(3, "Calculator");
    windowWatch.change();
    EXPECT_FALSE(timer.enabled());
}

TEST_F(WindowWaitTest, WrongParametersAreErrorsAndNoWait) {
    struct Case {
        std::string line;
        int error;
    };
    // A colour is exactly six hexadecimal digits: "12345" is one short, and "#12345" has six
    // characters of which the first is no digit. An empty window name counts as missing, not as
    // invalid.
    const std::vector<Case> cases = {
        {"WINDOW WAIT, calc, five", engine::kInvalidCommandParameter},
        {"WINDOW WAIT, calc, -1", engine::kInvalidCommandParameter},
        {"WINDOW WAIT, calc, 1.2.3", engine::kInvalidCommandParameter},
        {"WINDOW WAITCOLOR, calc, 1, 2, 12345, 5", engine::kInvalidCommandParameter},
        {"WINDOW WAITCOLOR, calc, 1, 2, #12345, 5", engine::kInvalidCommandParameter},
        {"WINDOW WAITCOLOR, calc, 1, 2, GGGGGG, 5", engine::kInvalidCommandParameter},
        {"WINDOW WAIT, , 5", engine::kMissingParameter},
    };
    for (const Case& c : cases) {
        // The base has to be named, because the test class of GoogleTest has a Run of its own and
        // the plain name would be ambiguous.
        EngineFixture::Run(c.line + "\nINFO x");
        EXPECT_EQ(engine.state.errorCode, c.error) << c.line;
        EXPECT_FALSE(engine.state.waiting) << c.line;
        EXPECT_FALSE(windowWatch.watching()) << c.line;
    }
}

TEST(WaitSeconds, DigitsWithAFractionOrNothing) {
    struct Case {
        std::u32string text;
        bool ok;
        // An empty text gives -1, which stands for no time-out and must stay distinct from 0, a
        // single look.
        int ms;
    };
    // Digits may be missing on one side of the point but not on both. Past the third decimal they
    // are dropped, so "1.2345" is 1234, and a number too large is held at the greatest int. Spaces
    // are refused, so they must be gone before the call.
    const std::vector<Case> cases = {
        {U"5", true, 5000},      {U"0.7", true, 700},
        {U".25", true, 250},     {U"2.", true, 2000},
        {U"1.2345", true, 1234}, {U"0", true, 0},
        {U"", true, -1},         {U"99999999999", true, 2147483647},
        {U"-1", false, 0},       {U"x", false, 0},
        {U".", false, 0},        {U"1,5", false, 0},
        {U" 1", false, 0},
    };
    for (const Case& c : cases) {
        int ms = 0;
        EXPECT_EQ(ParseWaitSeconds(c.text, ms), c.ok) << std::string(c.text.begin(), c.text.end());
        // For a refused text only the return value counts; ms is not compared.
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << std::string(c.text.begin(), c.text.end());
        }
    }
}

// The first pair of digits is the highest byte of the number, and either case is read. Writing
// gives capitals and keeps leading zeros, so 0x00FF80 becomes "00FF80", a text that ParseColour
// accepts again.
TEST(Colours, SixHexDigitsBothWays) {
    std::uint32_t rgb = 0;
    EXPECT_TRUE(ParseColour(U"00ff80", rgb));
    EXPECT_EQ(rgb, 0x00FF80u);
    EXPECT_TRUE(ParseColour(U"A0b1C2", rgb));
    EXPECT_EQ(rgb, 0xA0B1C2u);
    EXPECT_FALSE(ParseColour(U"0FF80", rgb));
    EXPECT_FALSE(ParseColour(U"00FF80 ", rgb));
    EXPECT_FALSE(ParseColour(U"00FG80", rgb));
    EXPECT_EQ(engine::EncodeUtf8(ColourText(0x00FF80).view()), "00FF80");
    EXPECT_EQ(engine::EncodeUtf8(ColourText(0xA0B1C2).view()), "A0B1C2");
}

TEST(Pixel, TheColourAtTopLeftOrNothingOffTheScreen) {
    testing::EngineFixture f;
    // The fake's key is across, then down, while @PIXEL takes the row first: this pixel is
    // @PIXEL(100, 200).
    f.screen.painted[{200, 100}] = 0x12AB34;
    // A pixel on the screen that was not painted reads as black with @OK set. Off the screen, at
    // row -1 or 768, both the colour and @OK are empty and only the slash is left, without an
    // error.
    f.Run(
        "INFO @PIXEL(100, 200)/@OK()\nINFO @PIXEL(0,0)/@OK()\nINFO @PIX(-1, 5)/@OK()\n"
        "INFO @pixel(768, 0)/@OK()");
    Texts shown;
    for (const auto& box : f.messageBox.shown)
        shown.push_back(box.text);
    EXPECT_EQ(shown, (Texts{"12AB34/1", "000000/1", "/", "/"}));
    EXPECT_EQ(f.engine.state.errorCode, 0);
}

// Every piece of the texts as they stood before the waits and @PIXEL were added selects what
// it selected then.
TEST(AddedWords, LeaveEveryEarlierWordAsItWas) {
    // The words stand in one run of letters, and some share letters with their neighbour, as CLOSE
    // and SEND do in "CLOSEND". A short form is a piece of this text, so a word added in the wrong
    // place could change what an old piece selects.
    const std::string_view windowBefore =
        "ACTIVATEMAXIMIZEICONIZENORMALPOSITIONTOPCLOSENDCREATEDLGHIDEPRESSETTEXT";
    int pieces = 0;
    for (std::size_t start = 0; start < windowBefore.size(); ++start) {
        for (std::size_t n = 1; start + n <= windowBefore.size(); ++n) {
            const std::string_view p = windowBefore.substr(start, n);
            const std::u32string word(p.begin(), p.end());
            // Comparing the results asks for the same place in both texts, so a new word put in
            // front of the old ones would fail too.
            EXPECT_EQ(engine::KeywordLookup(word, kWindowSubCommandText),
                      engine::KeywordLookup(word, windowBefore))
                << p;
            ++pieces;
        }
    }
    // The 71 letters have 71 * 72 / 2 = 2556 pieces; this makes sure that the loops really went
    // through them.
    EXPECT_GT(pieces, 1000);
    // The new sub-commands' short forms, as the reference page gives them.
    const auto at = [](std::u32string_view w) {
        return engine::KeywordLookup(w, kWindowSubCommandText);
    };
    // "WAITC" fits both WAITCLOSE and WAITCOLOR and has to select the first; only from "WAITCO" on
    // is the colour meant.
    EXPECT_EQ(at(U"W"), at(U"WAIT"));
    EXPECT_EQ(at(U"WAITA"), at(U"WAITACTIVE"));
    EXPECT_EQ(at(U"WAITC"), at(U"WAITCLOSE"));
    EXPECT_EQ(at(U"WAITCO"), at(U"WAITCOLOR"));
    // Equal results above could also come from lookups that all fail alike; this one would not
    // hold then.
    EXPECT_NE(at(U"WAITCO"), at(U"WAITCLOSE"));

    // The function names of the group PIXEL joined: each piece that named a function names it
    // still.
    const std::string_view functionsBefore = "PREDPOSPRODQUERYREGKEYSREGREAD";
    // Each name with the place where it starts, counted from 1: PRED fills 1 to 4, so POS starts
    // at 5.
    const std::pair<int, std::string_view> places[] = {
        {1, "PRED"}, {5, "POS"}, {8, "PROD"}, {12, "QUERY"}, {17, "REGKEYS"}, {24, "REGREAD"}};
    for (std::size_t start = 0; start < functionsBefore.size(); ++start) {
        for (std::size_t n = 1; start + n <= functionsBefore.size(); ++n) {
            const std::string_view p = functionsBefore.substr(start, n);
            if (p[0] < 'P' || p[0] > 'R') continue;  // the group of names from P to R
            const std::u32string word(p.begin(), p.end());
            const int then = engine::KeywordLookup(word, functionsBefore);
            // Stays empty when the piece starts inside a name, as "RED" does at place 2. Such a
            // piece named no function before.
            std::string_view named;
            for (const auto& [place, name] : places) {
                if (place == then) named = name;
            }
            int number = -1;
            const bool found = functions::LookupFunction(word, number);
            if (named.empty()) {
                // A piece that named nothing may remain unknown or now mean PIXEL, but must not
                // select another function.
                EXPECT_TRUE(!found || functions::FunctionName(number) == "PIXEL") << p;
            } else {
                ASSERT_TRUE(found) << p;
                EXPECT_EQ(functions::FunctionName(number), named) << p;
            }
        }
    }
}

}  // namespace
}  // namespace brenvik::desktop
