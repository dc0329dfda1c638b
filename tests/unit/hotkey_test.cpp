// Global hotkeys against fake ones: the combinations as users write them, HOTKEY SET and CLEAR
// with their failures, presses that end WAIT EVENT with NAMEHOTKEY, and their release at the
// end of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/hotkeys/hotkeys.h"
#include "engine/error_codes.h"
#include "engine/run_control.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_run_view.h"

namespace brenvik::desktop {
namespace {

using platform::Key;
using platform::KeyCombination;
using Texts = std::vector<std::string>;

// Letters are given in lower case: the tests expect the parser to yield 't' for both "T" and "t",
// and CombinationText to write it back as "T". The fields named and key keep their defaults.
KeyCombination Keys(bool ctrl, bool alt, bool shift, bool super, char32_t c) {
    KeyCombination k;
    k.ctrl = ctrl;
    k.alt = alt;
    k.shift = shift;
    k.super = super;
    k.character = c;
    return k;
}

// For keys known by name. It takes neither shift nor super, so the Shift+del case below spells out
// its fields instead.
KeyCombination Named(bool ctrl, bool alt, Key key) {
    KeyCombination k;
    k.ctrl = ctrl;
    k.alt = alt;
    k.named = true;
    k.key = key;
    return k;
}

TEST(KeyCombinations, AsUsersWriteThem) {
    struct Case {
        std::u32string text;
        KeyCombination keys;
        std::string written;
    };
    // The third field is the normal form: modifiers come out in a fixed order whatever order was
    // typed, so "super+alt+." returns as "Alt+Win+.". In "Ctrl++" the last plus is the key itself.
    // Function keys count from zero, so F4 is the value 3.
    const std::vector<Case> cases = {
        {U"Ctrl+Alt+T", Keys(true, true, false, false, U't'), "Ctrl+Alt+T"},
        {U"ctrl + alt + t", Keys(true, true, false, false, U't'), "Ctrl+Alt+T"},
        {U"Control+Shift+5", Keys(true, false, true, false, U'5'), "Ctrl+Shift+5"},
        {U"Win+E", Keys(false, false, false, true, U'e'), "Win+E"},
        {U"super+alt+.", Keys(false, true, false, true, U'.'), "Alt+Win+."},
        {U"Ctrl++", Keys(true, false, false, false, U'+'), "Ctrl++"},
        {U"Alt+F4", Named(false, true, static_cast<Key>(3)), "Alt+F4"},
        {U"F12", Named(false, false, Key::kF12), "F12"},
        {U"Ctrl+PGDN", Named(true, false, Key::kPageDown), "Ctrl+PGDN"},
        {U"Shift+del", {false, false, true, false, true, Key::kDelete, 0}, "Shift+DEL"},
    };
    for (const Case& c : cases) {
        // Narrowing each char32_t to char is enough for the failure messages, because the texts
        // here are all ASCII.
        const std::string text(c.text.begin(), c.text.end());
        KeyCombination got;
        ASSERT_TRUE(ParseKeyCombination(c.text, got)) << text;
        EXPECT_EQ(got, c.keys) << text;
        EXPECT_EQ(CombinationText(got), c.written) << text;
    }
    // Refused are modifiers without a key, an empty part, an unknown modifier, F numbers outside 1
    // to 12, two characters as a key, names not in the table and a control character.
    for (const std::u32string text :
         {U"", U"Ctrl+", U"+T", U"Ctrl+Alt", U"Hyper+T", U"Ctrl+F13", U"Ctrl+F0", U"Ctrl+TT",
          U"Ctrl+ +T", U"Ctrl+PAGEUP", U"Ctrl+\t"}) {
        KeyCombination got;
        EXPECT_FALSE(ParseKeyCombination(text, got)) << std::string(text.begin(), text.end());
    }
}

TEST(KeyCombinations, CtrlAltFunctionKeysAreTheServersOwn) {
    // The values 0 to 11 are F1 to F12. Ctrl alone does not reserve them; Alt must be held too.
    for (int n = 0; n < 12; ++n) {
        EXPECT_TRUE(ReservedCombination(Named(true, true, static_cast<Key>(n))));
        EXPECT_FALSE(ReservedCombination(Named(true, false, static_cast<Key>(n))));
    }
    EXPECT_FALSE(ReservedCombination(Named(true, true, Key::kHome)));
    EXPECT_FALSE(ReservedCombination(Keys(true, true, false, false, U'f')));
}

// The view is declared before the control that is built with it, so it exists first and is
// destroyed last. Keep that order.
class HotkeyTest : public ::testing::Test, public testing::EngineFixture {
  protected:
    testing::FakeRunView view;
    engine::RunControl control{engine, view};
    std::vector<std::string> notices;

    // The notice callback stores each text as a string of its own, since a string_view need not
    // outlive the call.
    HotkeyTest() {
        control.startInteractive();
        engine.state.breakLine = -1;
        engine.notice = [this](std::string_view text) { notices.emplace_back(text); };
    }

    // Returns once the run ends or waits in WAIT EVENT, so a test can press keys or advance the
    // timer next.
    void Start(std::string_view script) {
        Load(script);
        control.start();
    }

    // Boxes add up over a test, so each expected list repeats the earlier texts.
    Texts Shown() const {
        Texts texts;
        for (const auto& box : messageBox.shown)
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(HotkeyTest, APressEndsWaitEventWithTheNameAndHotkey) {
    Start(
        "HOTKEY SET, Save now, Ctrl+Alt+S\nINFO @OK()\nWAIT EVENT\nINFO @EVENT()\n"
        "WAIT EVENT, 10\nINFO @EVENT()");
    EXPECT_EQ(Shown(), Texts{"1"});
    ASSERT_EQ(hotkeys.held.size(), 1u);
    ASSERT_TRUE(engine.state.waiting);
    // The first WAIT EVENT has no time limit, so no timer runs until a held key is pressed.
    EXPECT_FALSE(timer.enabled());
    // Keys that no hotkey holds do nothing.
    EXPECT_FALSE(hotkeys.press(Keys(true, true, false, false, U't')));
    EXPECT_FALSE(timer.enabled());
    ASSERT_TRUE(hotkeys.press(Keys(true, true, false, false, U's')));
    // The press alone does not continue the script; it resumes when this delay has passed on the
    // fake timer. The event is the name in upper case followed by HOTKEY.
    timer.advance(engine::kEventResumeMs);
    EXPECT_EQ(Shown(), (Texts{"1", "SAVE NOWHOTKEY"}));
    // The second wait times out: TIMER, as with a dialog.
    timer.advance(10000);
    EXPECT_EQ(Shown(), (Texts{"1", "SAVE NOWHOTKEY", "TIMER"}));
    // The run has ended: its hotkeys are let go.
    EXPECT_TRUE(view.idle());
    EXPECT_TRUE(hotkeys.held.empty());
    EXPECT_FALSE(engine.state.hotkeysHeld);
}

TEST_F(HotkeyTest, APressWhileTheRunIsBusyWaitsForEvent) {
    // The press comes while the loop serves events before the second line.
    events.onPump = [this](long call) {
        if (call == 2) hotkeys.press(Keys(true, false, false, false, U'q'));
    };
    Start("HOTKEY S, q, Ctrl+Q\nINFO @EVENT()/@EVENT()");
    // Reading the event empties it: the first @EVENT() gives QHOTKEY, the second on the same line
    // gives nothing.
    EXPECT_EQ(Shown(), Texts{"QHOTKEY/"});
}

TEST_F(HotkeyTest, ClearLetsGoAndWithoutNameOfAll) {
    Start(
        "HOTKEY SET, a, Ctrl+1\nHOTKEY SET, b, Ctrl+2\nHOTKEY SET, c, Ctrl+3\n"
        "HOTKEY CLEAR, B\nWAIT EVENT\nINFO x");
    // Three are set and B, matched without regard to case, is cleared, which leaves two.
    EXPECT_EQ(hotkeys.held.size(), 2u);
    EXPECT_FALSE(hotkeys.press(Keys(true, false, false, false, U'2')));
    // The first script still waits, so it is stopped before the next one starts.
    control.stop();
    Start("HOTKEY SET, a, Ctrl+1\nHOTKEY SET, b, Ctrl+2\nHOTKEY C\nWAIT EVENT\nINFO x");
    EXPECT_TRUE(hotkeys.held.empty());
    // With no hotkey and no dialog, WAIT EVENT has nothing to wait for but Stop.
    EXPECT_TRUE(engine.state.waiting);
    EXPECT_FALSE(engine.state.eventWait);
    EXPECT_FALSE(timer.enabled());
}

TEST_F(HotkeyTest, SetAgainMovesTheNameToTheNewCombination) {
    Start("HOTKEY SET, go, Ctrl+G\nHOTKEY SET, GO, Alt+G\nWAIT EVENT\nINFO @EVENT()");
    // Names match without regard to case, so GO replaces go and Ctrl+G is let go.
    ASSERT_EQ(hotkeys.held.size(), 1u);
    EXPECT_FALSE(hotkeys.press(Keys(true, false, false, false, U'g')));
    EXPECT_TRUE(hotkeys.press(Keys(false, true, false, false, U'g')));
    timer.advance(engine::kEventResumeMs);
    EXPECT_EQ(Shown(), Texts{"GOHOTKEY"});
}

TEST_F(HotkeyTest, RefusalsClearOkAndSayWhyInOneLine) {
    // Stands for a combination that another program already holds.
    hotkeys.taken.push_back(Keys(true, true, false, false, U't'));
    Start(
        "HOTKEY SET, term, Ctrl+Alt+T\nINFO a=@OK()\n"
        "HOTKEY SET, vt, Ctrl+Alt+F1\nINFO b=@OK()\n"
        "HOTKEY SET, one, Ctrl+K\nHOTKEY SET, two, ctrl+k\nINFO c=@OK()\nWAIT EVENT\nINFO x");
    // Each refusal empties @OK() but raises no error, so the script runs on to the next line.
    EXPECT_EQ(Shown(), (Texts{"a=", "b=", "c="}));
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Ctrl+Alt+T is taken by another program",
                           "Ctrl+Alt+F1 is kept by the X server to switch consoles: no program "
                           "receives it",
                           "Ctrl+K is taken already by the hotkey ONE"}));
    // Only ONE holds its key; the refused second request for Ctrl+K leaves it in place.
    EXPECT_EQ(hotkeys.held.size(), 1u);
    EXPECT_EQ(engine.state.errorCode, 0);
    control.stop();
}

TEST_F(HotkeyTest, ADesktopWithoutHotkeysClearsOk) {
    hotkeys.route = false;
    Start("HOTKEY SET, term, Ctrl+Alt+T\nINFO a=@OK()");
    // The box still appears, so a desktop without hotkeys does not end the run.
    EXPECT_EQ(Shown(), Texts{"a="});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "this desktop gives programs no global hotkeys: Ctrl+Alt+T is not taken");
}

TEST_F(HotkeyTest, ErrorsOfTheCommand) {
    struct Case {
        std::string line;
        int error;
    };
    // A blank name or an absent combination counts as missing, while "Ctrl+Alt" is present but
    // names no key and so is invalid.
    const std::vector<Case> cases = {
        {"HOTKEY", engine::kMissingParameter},
        {"HOTKEY SET, , Ctrl+T", engine::kMissingParameter},
        {"HOTKEY SET, name", engine::kMissingParameter},
        {"HOTKEY SET, name, Ctrl+Alt", engine::kInvalidCommandParameter},
        {"HOTKEY ADD, name, Ctrl+T", engine::kInvalidCommandParameter},
        {"HOTKEY E, name", engine::kInvalidCommandParameter},
    };
    for (const Case& c : cases) {
        // The qualifier is needed because ::testing::Test has a Run of its own, which would make
        // the plain name ambiguous.
        EngineFixture::Run(c.line);
        EXPECT_EQ(engine.state.errorCode, c.error) << c.line;
    }
    EXPECT_TRUE(hotkeys.held.empty());
}

}  // namespace
}  // namespace brenvik::desktop
