// PLAY, BEEP and CLIPBOARD through the run loop with and without a desktop: okFlag tells whether
// the sound played or the clipboard took the text, and a missing sound device or clipboard
// changes nothing else (no error, the run goes on).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

using testing::EngineFixture;

struct Case {
    std::string script;  // %A is set to @OK() after the command
    bool sound = true;
    bool clipboard = true;
    std::string ok;                          // %A after the run
    std::optional<std::string> clipboarded;  // the clipboard's text after the run
};

TEST(SoundClipboardCommands, OkTellsWhetherTheDesktopTookIt) {
    const std::vector<Case> cases{
        {"PLAY tone.wav, WAIT", true, true, "1", "before"},
        {"PLAY tone.wav, WAIT", false, true, "", "before"},
        {"PLAY tone.wav", false, true, "", "before"},
        {"BEEP", true, true, "1", "before"},
        {"BEEP", false, true, "", "before"},
        {"CLIPBOARD APPEND, text", true, true, "1", "before\r\ntext"},
        {"CLIPBOARD CLEAR", true, true, "1", std::nullopt},
        {"CLIPBOARD APPEND, text", true, false, "", "before"},
        {"CLIPBOARD CLEAR", true, false, "", "before"},
    };
    for (const Case& c : cases) {
        // okFlag starts the other way round, so that the command is seen to set it.
        for (const bool okBefore : {true, false}) {
            EngineFixture f;
            f.sound.available = c.sound;
            f.clipboard.available = c.clipboard;
            f.clipboard.contents = "before";
            f.Run(std::string(okBefore ? "" : "RUN no-such-program\n") + c.script +
                  "\n%A = @OK()\n%B = after\n");
            EXPECT_EQ(f.engine.state.errorCode, 0) << c.script;
            EXPECT_EQ(f.Var('A'), c.ok) << c.script << " okFlag before: " << okBefore;
            EXPECT_EQ(f.Var('B'), "after") << c.script;
            EXPECT_EQ(f.clipboard.contents, c.clipboarded) << c.script;
        }
    }
}

}  // namespace
}  // namespace brenvik::engine
