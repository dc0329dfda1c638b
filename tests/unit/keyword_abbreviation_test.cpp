// Every word the language accepted before the control commands came (a command word, a WINDOW or
// LIST sub-command, an @ function name, shortened or run on into the next keyword) still selects
// what it did: the new keywords were written after the old ones of their texts, never among them.
// The texts and names below are the vocabulary as it stood before.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "desktop/lists/list_command.h"
#include "desktop/windows/window_control.h"
#include "engine/keyword.h"
#include "engine/run_loop.h"
#include "functions/catalogue.h"

namespace brenvik {
namespace {

struct Group {
    std::string_view text;
    std::vector<std::string_view> names;
};

// The name of the keyword that word selected in group: the one whose first place in the text is
// the word's first place, or "" for none.
std::string MeaningIn(const Group& group, std::string_view word) {
    const std::size_t at = group.text.find(word);
    if (at == std::string_view::npos) return "";
    for (std::string_view name : group.names) {
        if (group.text.find(name) == at) return std::string(name);
    }
    return "";
}

std::u32string Wide(std::string_view s) {
    return std::u32string(s.begin(), s.end());
}

// Every piece of every text: the words that were accepted, or refused for lying inside a name.
std::vector<std::string> Pieces(const std::vector<Group>& groups) {
    std::vector<std::string> pieces;
    for (const Group& g : groups) {
        for (std::size_t from = 0; from < g.text.size(); ++from) {
            for (std::size_t n = 1; from + n <= g.text.size(); ++n) {
                pieces.emplace_back(g.text.substr(from, n));
            }
        }
    }
    return pieces;
}

TEST(KeywordAbbreviations, CommandWordsSelectWhatTheyDid) {
    const std::vector<Group> before = {
        {"BEEPCHDCLIPBOARDCOPY", {"BEEP", "CHD", "CLIPBOARD", "COPY"}},
        {"DELDIALOGELSENDDEXIT", {"DEL", "DIALOG", "ELSE", "END", "DDE", "EXIT"}},
        {"GOSUBGOTOIFINFOINIFILE", {"GOSUB", "GOTO", "IF", "INFO", "INIFILE"}},
        {"LISTMKD", {"LIST", "MKD"}},
        {"PRINTREGISTRYREMREPEATRUNRUNHRUNMRUNZPLAY",
         {"PRINT", "REGISTRY", "REM", "REPEAT", "RUN", "RUNH", "RUNM", "RUNZ", "PLAY"}},
        {"SHIFTITLEUNTILWAITWINDOWARN", {"SHIFT", "TITLE", "UNTIL", "WAIT", "WINDOW", "WARN"}},
    };
    const auto groupOf = [](char c) {
        if (c <= 'C') return 0;
        if (c <= 'F') return 1;
        if (c <= 'J') return 2;
        if (c <= 'M') return 3;
        if (c <= 'R') return 4;
        return 5;
    };
    for (const std::string& word : Pieces(before)) {
        const std::string was = MeaningIn(before[groupOf(word[0])], word);
        engine::Command c{};
        const std::string is =
            engine::LookupCommand(Wide(word), c) ? std::string(engine::CommandName(c)) : "";
        EXPECT_EQ(is, was) << word;
    }
}

TEST(KeywordAbbreviations, FunctionNamesSelectWhatTheyDid) {
    const std::vector<Group> before = {
        {"ASCHRASKCLICKCLIPBRDCOUNTCRCURDIRALTCTRL",
         {"ASC", "CHR", "ASK", "CLICK", "CLIPBRD", "COUNT", "CR", "CURDIR", "ALT", "CTRL"}},
        {"DDIVDDEITEMDIFFDLGTEXTDAYDATE",
         {"DD", "DIV", "DDEITEM", "DIFF", "DLGTEXT", "DAY", "DATE"}},
        {"EQUALFILENVEVENTEXTGREATERFADDFSUBFMULFDIVFLNFEXPFORMATFILEDLG",
         {"EQUAL", "FILE", "ENV", "EVENT", "EXT", "GREATER", "FADD", "FSUB", "FMUL", "FDIV", "FLN",
          "FEXP", "FORMAT", "FILEDLG"}},
        {"INIREADINPUTITEMMATCHHLENMNINDEXMONTHKEY",
         {"INIREAD", "INPUT", "ITEM", "MM", "MATCH", "HH", "LEN", "MN", "INDEX", "MONTH", "KEY"}},
        {"OKNAMENEXTNOTNULL", {"OK", "NAME", "NEXT", "NOT", "NULL"}},
        {"PREDPOSPRODQUERYREGKEYSREGREAD", {"PRED", "POS", "PROD", "QUERY", "REGKEYS", "REGREAD"}},
        {"SSUMSUCCSUBSTRSPACESYSINFOSHIFT",
         {"SS", "SUM", "SUCC", "SUBSTR", "SPACE", "SYSINFO", "SHIFT"}},
        {"ZEROUPPERTABWINDIRWINEXISTSYYEARWINPOS",
         {"ZERO", "UPPER", "TAB", "WINDIR", "WINEXISTS", "YY", "YEAR", "WINPOS"}},
    };
    const auto groupOf = [](char c) {
        if (c <= 'C') return 0;
        if (c == 'D') return 1;
        if (c <= 'G') return 2;
        if (c <= 'M') return 3;
        if (c <= 'O') return 4;
        if (c <= 'R') return 5;
        if (c == 'S') return 6;
        return 7;
    };
    for (const std::string& word : Pieces(before)) {
        const std::string was = MeaningIn(before[groupOf(word[0])], word);
        int number = -1;
        const std::string is = functions::LookupFunction(Wide(word), number)
                                   ? std::string(functions::FunctionName(number))
                                   : "";
        EXPECT_EQ(is, was) << "@" << word;
    }
}

// A sub-command is known by its place, and the places of the old names stay where they were, so
// a word selects what it did when its place is the same.
void ExpectSamePlaces(std::string_view before, std::string_view now) {
    for (const std::string& word : Pieces({{before, {}}})) {
        EXPECT_EQ(engine::KeywordLookup(Wide(word), now), engine::KeywordLookup(Wide(word), before))
            << word;
    }
}

TEST(KeywordAbbreviations, WindowAndListSubCommandsSelectWhatTheyDid) {
    ExpectSamePlaces("ACTIVATEMAXIMIZEICONIZENORMALPOSITIONTOPCLOSENDCREATEDLGHIDE",
                     desktop::kWindowSubCommandText);
    ExpectSamePlaces("CREATECLOSEEKASSIGNLOADFILELISTDROPFILESAVEFILEPUTADDELETECLEAR",
                     desktop::kListSubCommandText);
}

}  // namespace
}  // namespace brenvik
