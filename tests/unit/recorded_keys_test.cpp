// Recorded keys as script lines: each key's piece of key text, the lines per window, and that
// the lines, run against the fake desktop, type the same keys again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/recorder/recorded_keys.h"
#include "desktop/windows/window_control.h"
#include "engine/key_codes.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::desktop {
namespace {

using platform::Key;
using platform::RecordedKey;

RecordedKey Char(char32_t c, platform::WindowId w = 1, std::string title = "Editor") {
    RecordedKey k;
    k.character = c;
    k.window = w;
    k.title = std::move(title);
    return k;
}

RecordedKey Named(Key key, bool shift = false) {
    RecordedKey k = Char(0);
    k.named = true;
    k.key = key;
    k.shift = shift;
    return k;
}

RecordedKey With(RecordedKey k, bool ctrl, bool alt, bool shift = false) {
    k.ctrl = ctrl;
    k.alt = alt;
    k.shift = k.shift || shift;
    return k;
}

TEST(RecordedKeys, EachKeyAsAPieceOfKeyText) {
    struct Case {
        RecordedKey key;
        std::string piece;
    };
    const std::vector<Case> cases = {
        {Char(U'a'), "a"},
        {Char(U'A'), "A"},
        {Char(U'ü'), "ü"},
        {Char(U','), "@CHR(44)"},
        {Char(U'%'), "@CHR(37)"},
        {Char(U'@'), "@CHR(64)"},
        {Char(U'"'), "@CHR(34)"},
        {Char(13), "@CR()"},
        {Char(9), "@TAB()"},
        {Char(8), "@CHR(8)"},
        {Char(27), "@CHR(27)"},
        {Named(Key::kHome), "@KEY(HOME)"},
        {Named(static_cast<Key>(4)), "@KEY(F5)"},
        {Named(Key::kF12), "@KEY(F12)"},
        {Named(Key::kPageDown, true), "@SHIFT(@KEY(PGDN))"},
        {With(Char(U's'), true, false), "@CTRL(s)"},
        {With(Char(U'z'), true, false, true), "@CTRL(@SHIFT(z))"},
        {With(Named(static_cast<Key>(3)), false, true), "@ALT(@KEY(F4))"},
        {With(Named(Key::kDelete), true, true), "@CTRL(@ALT(@KEY(DEL)))"},
        {With(Char(U' '), true, false), "@CTRL(@CHR(32))"},
        {With(Char(U','), false, true), "@ALT(@CHR(44))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyTextPiece(c.key), c.piece) << c.piece;
    }
}

TEST(RecordedKeys, LinesPerWindowBrokenAfterEnterAndAtLength) {
    RecordedKeys keys;
    for (char32_t c : std::u32string(U" Hi, Ann\r"))
        keys.add(Char(c));
    for (char32_t c : std::u32string(U"ls "))
        keys.add(Char(c, 2, "Terminal, 2"));
    keys.add(Char(U'x'));
    for (int i = 0; i < 70; ++i)
        keys.add(Char(U'a' + static_cast<char32_t>(i % 26)));
    const std::vector<std::string> lines = keys.lines();
    const std::vector<std::string> expected = {
        "WINDOW ACTIVATE, Editor",
        "WINDOW SEND, Editor, \" \"Hi@CHR(44) Ann@CR()",
        "WINDOW ACTIVATE, \"Terminal, 2\"",
        "WINDOW SEND, \"Terminal, 2\", ls\" \"",
        "WINDOW ACTIVATE, Editor",
        "WINDOW SEND, Editor, xabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefg",
        "WINDOW SEND, Editor, hijklmnopqr",
    };
    EXPECT_EQ(lines, expected);
}

TEST(RecordedKeys, TheLinesTypeTheSameKeysAgain) {
    RecordedKeys keys;
    for (char32_t c : std::u32string(U"Dear Ann, 100% @home \"now\" "))
        keys.add(Char(c));
    keys.add(With(Char(U's'), true, false));
    keys.add(Char(13));
    std::string script;
    for (const std::string& line : keys.lines())
        script += line + "\n";
    testing::EngineFixture f;
    f.windows.add(1, "Editor");
    f.windows.add(2, "Editor 2");
    f.Run(script);
    EXPECT_EQ(f.engine.state.errorCode, 0) << script;
    // The same keys typed by one WINDOW SEND of the text itself; the lines may split it into
    // several SENDs, so only the keys are compared, not where each SEND began and ended.
    testing::EngineFixture g;
    g.windows.add(1, "Editor");
    engine::Text text = engine::TextFromUtf8("Dear Ann, 100% @home \"now\" ");
    text.push_back(engine::KeyChar(252));
    text.push_back(U's');
    text.push_back(engine::KeyChar(253));
    text.push_back(U'\r');
    ASSERT_TRUE(SendKeys(g.engine, engine::TextFromUtf8("Editor"), text));
    const auto keysOnly = [](std::string log) {
        for (const char* mark : {"[ ", "] ", "| "}) {
            for (std::size_t at; (at = log.find(mark)) != std::string::npos;)
                log.erase(at, 2);
        }
        return log;
    };
    EXPECT_EQ(keysOnly(f.windows.keys), keysOnly(g.windows.keys));
    EXPECT_NE(keysOnly(f.windows.keys).find("Ctrl+ s+ s- Ctrl-"), std::string::npos);
}

}  // namespace
}  // namespace brenvik::desktop
