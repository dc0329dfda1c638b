#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// Every word selects its command.
template <std::size_t N>
void ExpectLookups(const std::pair<std::u32string, Command> (&cases)[N]) {
    for (const auto& [word, command] : cases) {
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
        {U"HOTKEY", Command::kHotkey},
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
    const std::pair<std::u32string, Command> cases[] = {
        {U"B", Command::kBeep},
        {U"C", Command::kChd},
        {U"CL", Command::kClipboard},
        {U"CO", Command::kCopy},
        {U"D", Command::kDel},
        {U"DD", Command::kDde},
        {U"ELS", Command::kElse},
        {U"EN", Command::kEnd},
        {U"ELSEND", Command::kElse},
        {U"ENDDEXIT", Command::kEnd},
        {U"G", Command::kGosub},
        {U"GOT", Command::kGoto},
        {U"I", Command::kIf},
        {U"IN", Command::kInfo},
        {U"INI", Command::kIniFile},
        {U"RE", Command::kRegistry},
        {U"REP", Command::kRepeat},
        {U"RU", Command::kRun},
        {U"RUNR", Command::kRun},
        {U"PL", Command::kPlay},
        {U"T", Command::kTitle},
        {U"SHIFTITLE", Command::kShift},
        {U"W", Command::kWait},
        {U"WI", Command::kWindow},
        {U"WAR", Command::kWarn},
        {U"H", Command::kHotkey},
        {U"INIFILEH", Command::kIniFile},
    };
    ExpectLookups(cases);
}

TEST(LookupCommand, RejectsWordsThatFirstOccurWhereNoCommandBegins) {
    for (const std::u32string word :
         {U"E", U"EL", U"R", U"PE", U"BO", U"TIL", U"DEX", U"HELLO", U"INFOX", U"WAITS", U"REMS",
          U"1", U"[", U"\u00e9", U"RUNHX"}) {
        Command got;
        EXPECT_FALSE(LookupCommand(word, got)) << Narrow(word);
    }
}

// The packed texts and the commands at their places as they stood before HOTKEY was added.
// Every piece of them that selected a command then selects the same command now, and a piece
// that selected none selects none or a new command: a new word never changes an existing one.
TEST(LookupCommand, WordsAddedLaterLeaveEveryEarlierWordAsItWas) {
    struct Group {
        std::string_view text;
        std::vector<std::pair<int, Command>> places;
    };
    const Group before[] = {
        {"BEEPCHDCLIPBOARDCOPY",
         {{1, Command::kBeep}, {5, Command::kChd}, {8, Command::kClipboard}, {17, Command::kCopy}}},
        {"DELDIALOGELSENDDEXIT",
         {{1, Command::kDel},
          {4, Command::kDialog},
          {10, Command::kElse},
          {13, Command::kEnd},
          {15, Command::kDde},
          {17, Command::kExit}}},
        {"GOSUBGOTOIFINFOINIFILE",
         {{1, Command::kGosub},
          {6, Command::kGoto},
          {10, Command::kIf},
          {12, Command::kInfo},
          {16, Command::kIniFile}}},
        {"LISTMKD", {{1, Command::kList}, {5, Command::kMkd}}},
        {"PRINTREGISTRYREMREPEATRUNRUNHRUNMRUNZPLAY",
         {{1, Command::kPrint},
          {6, Command::kRegistry},
          {14, Command::kRem},
          {17, Command::kRepeat},
          {23, Command::kRun},
          {26, Command::kRunH},
          {30, Command::kRunM},
          {34, Command::kRunZ},
          {38, Command::kPlay}}},
        {"SHIFTITLEUNTILWAITWINDOWARN",
         {{1, Command::kShift},
          {5, Command::kTitle},
          {10, Command::kUntil},
          {15, Command::kWait},
          {19, Command::kWindow},
          {24, Command::kWarn}}},
    };
    // The group of a word by its first character, as it was: up to C, D..F, G..J, K..M, N..R,
    // S and above.
    const auto groupOf = [](char first) {
        return first <= 'C'   ? 0
               : first <= 'F' ? 1
               : first <= 'J' ? 2
               : first <= 'M' ? 3
               : first <= 'R' ? 4
                              : 5;
    };
    int words = 0;
    for (const Group& source : before) {
        for (std::size_t start = 0; start < source.text.size(); ++start) {
            for (std::size_t n = 1; start + n <= source.text.size(); ++n) {
                const std::string_view piece = source.text.substr(start, n);
                const std::u32string word(piece.begin(), piece.end());
                const Group& g = before[groupOf(piece[0])];
                const int place = KeywordLookup(word, g.text);
                std::optional<Command> then;
                for (const auto& [p, c] : g.places) {
                    if (p == place) then = c;
                }
                Command now = Command::kCount;
                const bool found = LookupCommand(word, now);
                if (!then) {
                    // A word refused then is refused still, or selects a command added since.
                    EXPECT_TRUE(!found || now == Command::kHotkey) << piece;
                    continue;
                }
                ASSERT_TRUE(found) << piece;
                ++words;
                EXPECT_EQ(now, *then) << piece;
            }
        }
    }
    EXPECT_GT(words, 200);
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
