// The program's arguments joined into the command line that %1..%9 are split from.
#include "engine/command_line.h"

#include <gtest/gtest.h>

#include "engine/text_codec.h"
#include "engine/vars.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

TEST(JoinCommandLine, QuotesArgumentsWithBlanksAndEmptyOnes) {
    // A split on blanks would break "b c" in two and lose the empty argument, so these two are
    // quoted and the others stay bare.
    EXPECT_EQ(JoinCommandLine({"s.vlt", "a", "b c", ""}), "s.vlt a \"b c\" \"\"");
    EXPECT_EQ(JoinCommandLine({}), "");
}

TEST(JoinCommandLine, SplitsBackIntoTheSameArguments) {
    testing::EngineFixture f;
    // The empty argument stands before another one: if it were dropped, "d" would arrive in %4
    // instead of %5.
    const std::vector<std::string> args = {"s.vlt", "a", "b c", "", "d"};
    f.engine.programCommandLine = TextFromUtf8(JoinCommandLine(args));
    ParseCommandLine(f.engine, false);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The index counts from 0 and the variables from %1, so "s.vlt" belongs in %1.
        const int slot = VarSlot(static_cast<char32_t>(U'1' + i));
        ASSERT_TRUE(f.engine.vars.isSet(slot)) << i;
        EXPECT_EQ(EncodeUtf8(f.engine.vars.get(slot).view()), args[i]) << i;
    }
    // Five arguments end at %5; a set %6 would mean that one had been split.
    EXPECT_FALSE(f.engine.vars.isSet(VarSlot(U'6')));
}

}  // namespace
}  // namespace brenvik::engine
