/*
 * Checks how a word selects a keyword when the keywords of a group are packed into one text and
 * may share letters. The lookup gives the 1-based place where the word first occurs, with 0 for
 * none, and a command is selected only if one begins at that place. The tests go from the bare
 * place lookup to whole, shortened, run-on and refused command words, then check that names and
 * commands agree in both directions. The last test covers the variant that works on an engine and
 * reports an empty argument through its error code.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

// Cuts each character down to one char, which is enough for the failure messages it is used in;
// U+00E9 does not become valid UTF-8.
std::string Narrow(std::u32string_view s) {
    return std::string(s.begin(), s.end());
}

TEST(KeywordLookup, FindsTheFirstOccurrence) {
    EXPECT_EQ(KeywordLookup(U"T", "SHIFTITLEUNTILWAITWINDOWARN"), 5);  // the T of SHIFT/TITLE
    EXPECT_EQ(KeywordLookup(U"WARN", "SHIFTITLEUNTILWAITWINDOWARN"), 24);
    // An ordinary substring search would find the empty word at the start; here it must count as
    // not found.
    EXPECT_EQ(KeywordLookup(U"", "ABC"), 0);
    EXPECT_EQ(KeywordLookup(U"ABCD", "ABC"), 0);
    // The low byte of U+0141 is 0x41, the letter A, so a lookup that cut characters to bytes would
    // wrongly answer 1.
    EXPECT_EQ(KeywordLookup(U"\u0141", "ABC"), 0);  // a character above 255 matches nothing
}

// Every word selects its command.
template <std::size_t N>
void ExpectLookups(const std::pair<std::u32string, Command> (&cases)[N]) {
    for (const auto& [word, command] : cases) {
        // Starts at a value that is no command, so a lookup that returns true without setting it
        // fails the comparison.
        Command got = Command::kCount;
        ASSERT_TRUE(LookupCommand(word, got)) << Narrow(word);
        EXPECT_EQ(got, command) << Narrow(word);
    }
}

// The first commands of the language by their names; CommandName below covers every row.
TEST(LookupCommand, EveryCommandIsFoundByItsName) {
    const std::pair<std::u32string, Command> commands[] = {
        {U"BEEP", Command::kBeep},
        {U"CHD", Command::kChd},
        {U"CLIPBOARD", Command::kClipboard},
        {U"COPY", Command::kCopy},
        {U"DEL", Command::kDel},
        {U"DIALOG", Command::kDialog},
        {U"ELSE", Command::kElse},
        {U"END", Command::kEnd},
        {U"DDE", Command::kDde},
        {U"EXIT", Command::kExit},
        {U"GOSUB", Command::kGosub},
        {U"GOTO", Command::kGoto},
        {U"IF", Command::kIf},
        {U"INFO", Command::kInfo},
        {U"INIFILE", Command::kIniFile},
        {U"LIST", Command::kList},
        {U"MKD", Command::kMkd},
        {U"PRINT", Command::kPrint},
        {U"REGISTRY", Command::kRegistry},
        {U"REM", Command::kRem},
        {U"REPEAT", Command::kRepeat},
        {U"RUN", Command::kRun},
        {U"RUNH", Command::kRunH},
        {U"RUNM", Command::kRunM},
        {U"RUNZ", Command::kRunZ},
        {U"PLAY", Command::kPlay},
        {U"SHIFT", Command::kShift},
        {U"TITLE", Command::kTitle},
        {U"UNTIL", Command::kUntil},
        {U"WAIT", Command::kWait},
        {U"WINDOW", Command::kWindow},
        {U"WARN", Command::kWarn},
    };
    ExpectLookups(commands);
}

// A shortened word selects the command at its first place in the packed words, and so does a
// word that runs on past the command's end, even where one command ends as the next begins.
TEST(LookupCommand, ShortAndRunOnWordsSelectByTheirFirstPlace) {
    // In DELDIALOGELSENDDEXIT, ELSE begins at 10 and END at 13, sharing an E, so ELSEND selects
    // ELSE. DD first occurs at 15, the last letter of END, where DDE begins.
    const std::pair<std::u32string, Command> cases[] = {
        {U"B", Command::kBeep},       {U"C", Command::kChd},
        {U"CL", Command::kClipboard}, {U"CO", Command::kCopy},
        {U"D", Command::kDel},        {U"DD", Command::kDde},
        {U"ELS", Command::kElse},     {U"EN", Command::kEnd},
        {U"ELSEND", Command::kElse},  {U"ENDDEXIT", Command::kEnd},
        {U"G", Command::kGosub},      {U"GOT", Command::kGoto},
        {U"I", Command::kIf},         {U"IN", Command::kInfo},
        {U"INI", Command::kIniFile},  {U"RE", Command::kRegistry},
        {U"REP", Command::kRepeat},   {U"RU", Command::kRun},
        {U"RUNR", Command::kRun},     {U"PL", Command::kPlay},
        {U"T", Command::kTitle},      {U"SHIFTITLE", Command::kShift},
        {U"W", Command::kWait},       {U"WI", Command::kWindow},
        {U"WAR", Command::kWarn},
    };
    ExpectLookups(cases);
}

TEST(LookupCommand, RejectsWordsThatFirstOccurWhereNoCommandBegins) {
    // E is refused because it first occurs at place 2, inside DEL; the later places where ELSE and
    // END begin are not tried. Others, such as RUNHX, occur nowhere.
    for (const std::u32string word :
         {U"E", U"EL", U"R", U"PE", U"BO", U"TIL", U"DEX", U"H", U"HELLO", U"INFOX", U"WAITS",
          U"REMS", U"1", U"[", U"\u00e9", U"RUNHX"}) {
        Command got;
        EXPECT_FALSE(LookupCommand(word, got)) << Narrow(word);
    }
}

TEST(CommandName, EveryCommandHasItsWordWhichSelectsIt) {
    // The cast relies on the commands being numbered from 0 without gaps.
    for (int i = 0; i < kCommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        const std::string_view name = CommandName(command);
        ASSERT_FALSE(name.empty()) << "command " << i;
        const std::u32string word(name.begin(), name.end());
        Command found;
        // This fails if a name first occurs inside or across earlier keywords, since its own place
        // would then never be reached.
        ASSERT_TRUE(LookupCommand(word, found)) << name;
        EXPECT_EQ(found, command) << name;
    }
}

TEST(KeywordPos, EmptyArgumentIsErrorTwo) {
    testing::EngineFixture f;
    EXPECT_EQ(KeywordPos(f.engine, U"", "CLEARAPPEND"), -1);
    EXPECT_EQ(f.engine.state.errorCode, kMissingParameter);
    // Cleared so that the final check shows that successful lookups leave the error code alone.
    f.engine.state.errorCode = 0;
    // Lower case matches too: APP is first found at 6, after CLEAR.
    EXPECT_EQ(KeywordPos(f.engine, U"app", "CLEARAPPEND"), 6);
    EXPECT_EQ(KeywordPos(f.engine, U"c", "CLEARAPPEND"), 1);
    EXPECT_EQ(KeywordPos(f.engine, U"A", "CLEARAPPEND"), 4);  // the A of CLEAR
    EXPECT_EQ(f.engine.state.errorCode, 0);
}

}  // namespace
}  // namespace brenvik::engine
