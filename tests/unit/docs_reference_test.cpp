// The language reference in docs/ has a section for every command and every function the
// engine's tables hold, so that the help viewer's topics and the reference cannot fall behind
// the language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/run_loop.h"
#include "functions/catalogue.h"

namespace {

// Every heading line of every page, without its leading "#"s and blank.
std::vector<std::string> DocHeadings() {
    std::vector<std::string> headings;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BRENVIK_SOURCE_DIR) + "/docs")) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path());
        std::string line;
        bool fenced = false;
        while (std::getline(in, line)) {
            if (line.rfind("```", 0) == 0) fenced = !fenced;
            if (fenced || line.empty() || line[0] != '#') continue;
            const std::size_t text = line.find_first_not_of('#');
            if (text == std::string::npos || line[text] != ' ') continue;
            headings.push_back(line.substr(text + 1));
        }
    }
    return headings;
}

// Whether a heading names the word: the word stands at its start and is followed by nothing, a
// blank or an opening parenthesis ("## WINDOW SEND" names WINDOW; "## WINDOWS" does not).
bool Names(const std::string& heading, const std::string& word) {
    if (heading.rfind(word, 0) != 0) return false;
    return heading.size() == word.size() || heading[word.size()] == ' ' ||
           heading[word.size()] == '(';
}

bool HasSection(const std::vector<std::string>& headings, const std::string& word) {
    for (const std::string& heading : headings) {
        if (Names(heading, word)) return true;
    }
    return false;
}

TEST(DocsReference, EveryCommandHasASection) {
    const std::vector<std::string> headings = DocHeadings();
    ASSERT_FALSE(headings.empty());
    for (int c = 0; c < brenvik::engine::kCommandCount; ++c) {
        const std::string name(
            brenvik::engine::CommandName(static_cast<brenvik::engine::Command>(c)));
        ASSERT_FALSE(name.empty()) << "command " << c << " has no name in the table";
        EXPECT_TRUE(HasSection(headings, name)) << "no heading in docs/ names the command " << name;
    }
}

TEST(DocsReference, EveryFunctionHasASection) {
    const std::vector<std::string> headings = DocHeadings();
    for (int f = 0; f < brenvik::functions::kFunctionCount; ++f) {
        std::string name(1, '@');
        name += brenvik::functions::FunctionName(f);
        EXPECT_TRUE(HasSection(headings, name))
            << "no heading in docs/ names the function " << name;
    }
}

TEST(DocsReference, AHeadingNamesAWordOnlyWhole) {
    EXPECT_TRUE(Names("WINDOW SEND", "WINDOW"));
    EXPECT_TRUE(Names("@SUBSTR", "@SUBSTR"));
    EXPECT_TRUE(Names("@SYSINFO(item)", "@SYSINFO"));
    EXPECT_FALSE(Names("WINDOWS and keys", "WINDOW"));
    EXPECT_FALSE(Names("@SUBSTRING", "@SUBSTR"));
    EXPECT_FALSE(Names("The WAIT command", "WAIT"));
}

}  // namespace
