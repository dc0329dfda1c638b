// WINDOW SEND against a fake keyboard: which keys, with which modifiers, a key text presses.
// The fake's layout has the letters and digits, capitals and the digit row's signs on the Shift
// level, "@" (on Q) and "€" (on E) on the AltGr level, and four spare keys.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/windows/window_control.h"
#include "engine/error_codes.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::desktop {
namespace {

using testing::EngineFixture;

// A key text written with <NNN> for the key character of key code NNN (U+F000 + NNN).
engine::Text KeyText(std::string_view s) {
    std::u32string out;
    const std::u32string in = engine::DecodeExternal(s);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::size_t close = in.find(U'>', i);
        if (in[i] == U'<' && close != std::u32string::npos && close - i == 4) {
            out.push_back(
                0xF000 + static_cast<char32_t>(std::stoi(engine::EncodeUtf8(in.substr(i + 1, 3)))));
            i = close;
        } else {
            out.push_back(in[i]);
        }
    }
    return engine::Text(out);
}

struct KeysCase {
    std::string text;
    std::string keys;  // the fake's log, without the "[", "]" and "|" marks
};

std::string WithoutMarks(const std::string& log) {
    std::string out;
    std::size_t i = 0;
    while (i < log.size()) {
        std::size_t end = log.find(' ', i);
        if (end == std::string::npos) end = log.size();
        const std::string word = log.substr(i, end - i);
        if (word != "[" && word != "]" && word != "|") {
            if (!out.empty()) out.push_back(' ');
            out += word;
        }
        i = end + 1;
    }
    return out;
}

void RunKeysCases(const std::vector<KeysCase>& cases) {
    for (const KeysCase& c : cases) {
        EngineFixture f;
        f.windows.add(1, "Editor");
        SendKeyText(f.engine, f.windows, KeyText(c.text));
        EXPECT_EQ(WithoutMarks(f.windows.keys), c.keys) << c.text;
    }
}

TEST(WindowKeys, CharactersGetTheModifiersTheLayoutNeeds) {
    RunKeysCases({
        {"a", "a+ a-"},
        {"A", "Shift+ a+ a- Shift-"},
        {"a1!", "a+ a- 1+ 1- Shift+ 1+ 1- Shift-"},
        {"@", "AltGr+ q+ q- AltGr-"},
        {"€", "AltGr+ e+ e- AltGr-"},
        {"a b\t", "a+ a- Space+ Space- b+ b- Tab+ Tab-"},
        // No key of the layout: a spare key, without modifiers.
        {"ß", "spare:ß+ spare:ß-"},
        {"日本", "spare:日+ spare:日- spare:本+ spare:本-"},
        {"", ""},
    });
}

TEST(WindowKeys, KeyCodesAreKeys) {
    RunKeysCases({
        {"<228>", "F1+ F1-"},
        {"<232><239>", "F5+ F5- F12+ F12-"},
        {"<240><241><242><243><244>", "Home+ Home- End+ End- Up+ Up- Down+ Down- Left+ Left-"},
        {"<245><246><247><248><249>", "Right+ Right- PgUp+ PgUp- PgDn+ PgDn- Ins+ Ins- Del+ Del-"},
        // The letters of the same codes are letters (none on a key of the fake's layout).
        {"ä", "spare:ä+ spare:ä-"},
        {"Müller", "Shift+ m+ m- Shift- spare:ü+ spare:ü- l+ l- l+ l- e+ e- r+ r-"},
        {"<228>ä", "F1+ F1- spare:ä+ spare:ä-"},
    });
}

TEST(WindowKeys, InsideAModifierNoModifierIsAdded) {
    RunKeysCases({
        {"<252>a<253>", "Ctrl+ a+ a- Ctrl-"},
        {"<252>A<253>", "Ctrl+ a+ a- Ctrl-"},  // @CTRL(A): the letter without Shift
        {"<254>@<255>", "Alt+ q+ q- Alt-"},
        {"<250><240><251>", "Shift+ Home+ Home- Shift-"},
        {"<252>ß<253>", "Ctrl+ spare:ß+ spare:ß- Ctrl-"},
        // Nested: one latch. Ctrl is still down after the inner Shift is released, and the
        // release turned the latch off, so the next letter gets its Shift again:
        // @CTRL(@SHIFT(x)A) is Ctrl+Shift+X, then Ctrl+Shift+A.
        {"<252><250>x<251>A<253>", "Ctrl+ Shift+ x+ x- Shift- Shift+ a+ a- Shift- Ctrl-"},
        {"<252><250>a<251>b<253>C", "Ctrl+ Shift+ a+ a- Shift- b+ b- Ctrl- Shift+ c+ c- Shift-"},
        // A press after the release turns the latch on again.
        {"<252><250><251><254>A<255><253>", "Ctrl+ Shift+ Shift- Alt+ a+ a- Alt- Ctrl-"},
        // A modifier the text leaves down is released at the end; a second press is not sent.
        {"<250><250>a", "Shift+ a+ a- Shift-"},
        {"<251>a", "a+ a-"},
    });
}

TEST(WindowKeys, EventsArePumpedAfterEveryCharacterAndStopEndsTheText) {
    EngineFixture f;
    SendKeyText(f.engine, f.windows, KeyText("Ab<228>"));
    EXPECT_EQ(f.windows.keys, "[ Shift+ a+ a- Shift- | b+ b- | F1+ F1- | ]");
    EXPECT_EQ(f.events.calls, 3);

    EngineFixture g;
    g.events.onPump = [&g](long calls) {
        if (calls == 2) g.engine.state.stopRequested = true;
    };
    SendKeyText(g.engine, g.windows, KeyText("<252>abcdef<253>"));
    EXPECT_EQ(g.windows.keys, "[ Ctrl+ | a+ a- | Ctrl- ]");
}

TEST(WindowKeys, CharactersThatCannotBeTypedAreLeftOut) {
    EngineFixture f;
    f.windows.spareKeys = 1;  // two characters without a key: no spare key for either
    SendKeyText(f.engine, f.windows, KeyText("aßx日"));
    EXPECT_EQ(WithoutMarks(f.windows.keys), "a+ a- x+ x-");

    EngineFixture g;
    g.windows.keyboard = false;
    SendKeyText(g.engine, g.windows, KeyText("Ab<228><250>"));
    EXPECT_EQ(WithoutMarks(g.windows.keys), "");
}

TEST(WindowKeys, SendActivatesTheWindowAndTypesOnceItTakesInput) {
    struct Case {
        std::string params;
        bool iconic;
        bool takesInput;
        bool ok;
        std::vector<std::string> ops;
        std::string keys;
    };
    const std::vector<Case> cases = {
        {"SEND,edit,Hi",
         false,
         true,
         true,
         {"raise 1", "await input 1"},
         "Shift+ h+ h- Shift- i+ i-"},
        {"SE,EDIT,x", true, true, true, {"show 1 restore", "await input 1"}, "x+ x-"},
        {"SEND,Notepad,x", false, true, false, {}, ""},
        {"SEND,edit,@KEY(F1)x", false, true, true, {"raise 1", "await input 1"}, "F1+ F1- x+ x-"},
        {"SEND,edit,@CHR(228)x",
         false,
         true,
         true,
         {"raise 1", "await input 1"},
         "spare:ä+ spare:ä- x+ x-"},
        // The keys a failing call left are sent; its error ends the run after the line.
        {"SEND,edit,x@SYSINFO(S)", false, true, true, {"raise 1", "await input 1"}, "x+ x-"},
        // A window that is never shown, or never gets the focus: nothing is typed.
        {"SEND,edit,Hi", false, false, false, {"raise 1", "await input 1"}, ""},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        auto& w = f.windows.add(1, "Editor");
        w.iconic = c.iconic;
        w.takesInput = c.takesInput;
        f.SetLine(c.params);
        CmdWindow(f.engine);
        EXPECT_EQ(f.engine.state.okFlag, c.ok) << c.params;
        EXPECT_EQ(f.windows.ops, c.ops) << c.params;
        EXPECT_EQ(WithoutMarks(f.windows.keys), c.keys) << c.params;
        if (!c.takesInput) {
            EXPECT_EQ(f.windows.keys, "") << c.params;
        }
    }
}

TEST(WindowKeys, SendWithoutAKeyboardFails) {
    EngineFixture f;
    f.windows.add(1, "Editor");
    f.windows.keyboard = false;
    f.SetLine("SEND,edit,Hi");
    CmdWindow(f.engine);
    EXPECT_FALSE(f.engine.state.okFlag);
    EXPECT_EQ(f.windows.ops, (std::vector<std::string>{"raise 1", "await input 1"}));
    EXPECT_EQ(WithoutMarks(f.windows.keys), "");
}

}  // namespace
}  // namespace brenvik::desktop
