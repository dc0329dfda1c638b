#include <gtest/gtest.h>

#include <string>

#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

std::string Narrow(std::u32string_view s) {
    return std::string(s.begin(), s.end());
}

TEST(KeywordLookup, FindsTheFirstOccurrence) {
    EXPECT_EQ(KeywordLookup(U"T", "SHIFTITLEUNTILWAITWINDOWARN"), 5);  // the T of SHIFT/TITLE
    EXPECT_EQ(KeywordLookup(U"WARN", "SHIFTITLEUNTILWAITWINDOWARN"), 24);
    EXPECT_EQ(KeywordLookup(U"", "ABC"), 0);
    EXPECT_EQ(KeywordLookup(U"ABCD", "ABC"), 0);
    EXPECT_EQ(KeywordLookup(U"\u0141", "ABC"), 0);  // a character above 255 matches nothing
}

TEST(LookupCommand, AcceptsEveryPieceThatStartsAtACommand) {
    struct Case {
        std::u32string word;
        Command command;
    };
    // The shortest and the longest word of every command, and run-on pieces between them.
    const Case cases[] = {
        {U"B", Command::kBeep},
        {U"BEEPCHDCLIPBOARDCOPY", Command::kBeep},
        {U"C", Command::kChd},
        {U"CHDCLIPBOARDCOPY", Command::kChd},
        {U"CL", Command::kClipboard},
        {U"CLIPBOARDCOPY", Command::kClipboard},
        {U"CO", Command::kCopy},
        {U"COPY", Command::kCopy},
        {U"D", Command::kDel},
        {U"DELDIALOGELSENDDEXIT", Command::kDel},
        {U"DI", Command::kDialog},
        {U"DIALOGELSENDDEXIT", Command::kDialog},
        {U"ELS", Command::kElse},
        {U"ELSEN", Command::kElse},
        {U"ELSEND", Command::kElse},
        {U"ELSENDDEXIT", Command::kElse},
        {U"EN", Command::kEnd},
        {U"ENDD", Command::kEnd},
        {U"ENDDEXIT", Command::kEnd},
        {U"DD", Command::kDde},
        {U"DDEXIT", Command::kDde},
        {U"EX", Command::kExit},
        {U"EXIT", Command::kExit},
        {U"G", Command::kGosub},
        {U"GOSUBGOTOIFINFOINIFILE", Command::kGosub},
        {U"GOT", Command::kGoto},
        {U"GOTOIFINFOINIFILE", Command::kGoto},
        {U"I", Command::kIf},
        {U"IFINFOINIFILE", Command::kIf},
        {U"IN", Command::kInfo},
        {U"INFOINIFILE", Command::kInfo},
        {U"INI", Command::kIniFile},
        {U"INIFILE", Command::kIniFile},
        {U"L", Command::kList},
        {U"LISTMKD", Command::kList},
        {U"M", Command::kMkd},
        {U"MKD", Command::kMkd},
        {U"P", Command::kPrint},
        {U"PRINTREGISTRYREMREPEATRUNRUNHRUNMRUNZPLAY", Command::kPrint},
        {U"RE", Command::kRegistry},
        {U"REGISTRYREMREPEATRUNRUNHRUNMRUNZPLAY", Command::kRegistry},
        {U"REM", Command::kRem},
        {U"REMREPEATRUNRUNHRUNMRUNZPLAY", Command::kRem},
        {U"REP", Command::kRepeat},
        {U"REPEATRUNRUNHRUNMRUNZPLAY", Command::kRepeat},
        {U"RU", Command::kRun},
        {U"RUNR", Command::kRun},
        {U"RUNRUNHRUNMRUNZPLAY", Command::kRun},
        {U"RUNH", Command::kRunH},
        {U"RUNHRUNMRUNZPLAY", Command::kRunH},
        {U"RUNM", Command::kRunM},
        {U"RUNMRUNZPLAY", Command::kRunM},
        {U"RUNZ", Command::kRunZ},
        {U"RUNZPLAY", Command::kRunZ},
        {U"PL", Command::kPlay},
        {U"PLAY", Command::kPlay},
        {U"S", Command::kShift},
        {U"SHIFTITLEUNTILWAITWINDOWARN", Command::kShift},
        {U"T", Command::kTitle},
        {U"TITLEUNTILWAITWINDOWARN", Command::kTitle},
        {U"U", Command::kUntil},
        {U"UNTILWAITWINDOWARN", Command::kUntil},
        {U"W", Command::kWait},
        {U"WAITWINDOWARN", Command::kWait},
        {U"WI", Command::kWindow},
        {U"WINDOWARN", Command::kWindow},
        {U"WAR", Command::kWarn},
        {U"WARN", Command::kWarn},
    };
    for (const Case& c : cases) {
        Command got = Command::kCount;
        ASSERT_TRUE(LookupCommand(c.word, got)) << Narrow(c.word);
        EXPECT_EQ(got, c.command) << Narrow(c.word);
    }
}

TEST(LookupCommand, RejectsWordsThatFirstOccurWhereNoCommandBegins) {
    for (const std::u32string word :
         {U"E", U"EL", U"R", U"PE", U"BO", U"TIL", U"DEX", U"H", U"HELLO", U"INFOX", U"WAITS",
          U"REMS", U"1", U"[", U"\u00e9", U"RUNHX"}) {
        Command got;
        EXPECT_FALSE(LookupCommand(word, got)) << Narrow(word);
    }
}

TEST(CommandName, EveryCommandHasItsWordWhichSelectsIt) {
    for (int i = 0; i < kCommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        const std::string_view name = CommandName(command);
        ASSERT_FALSE(name.empty()) << "command " << i;
        const std::u32string word(name.begin(), name.end());
        Command found;
        ASSERT_TRUE(LookupCommand(word, found)) << name;
        EXPECT_EQ(found, command) << name;
    }
}

TEST(KeywordPos, EmptyArgumentIsErrorTwo) {
    testing::EngineFixture f;
    EXPECT_EQ(KeywordPos(f.engine, U"", "CLEARAPPEND"), -1);
    EXPECT_EQ(f.engine.state.errorCode, kMissingParameter);
    f.engine.state.errorCode = 0;
    EXPECT_EQ(KeywordPos(f.engine, U"app", "CLEARAPPEND"), 6);
    EXPECT_EQ(KeywordPos(f.engine, U"c", "CLEARAPPEND"), 1);
    EXPECT_EQ(KeywordPos(f.engine, U"A", "CLEARAPPEND"), 4);  // the A of CLEAR
    EXPECT_EQ(f.engine.state.errorCode, 0);
}

}  // namespace
}  // namespace brenvik::engine
