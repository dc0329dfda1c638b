// The check before a run: exact findings for a table of scripts, the same line and code as a
// run for every error a run reports, no findings at all for the reference's examples and the
// script tests that run cleanly, and the caret and hint vlt prints under a failing line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "check/script_check.h"
#include "console/vlt_app.h"
#include "engine/text_codec.h"
#include "tests/support/files.h"
#include "tests/support/temp_stream.h"

namespace {

using brenvik::check::CheckScript;
using brenvik::check::Diagnostic;
using brenvik::check::FormatDiagnostic;
using brenvik::check::SplitLines;

std::vector<Diagnostic> Check(const std::string& script) {
    return CheckScript(SplitLines(brenvik::engine::DecodeExternal(script)));
}

// Formats what Check finds under the fixed file name t.vlt, so a result can be compared as plain
// text with the table below, which uses the same name.
std::vector<std::string> Findings(const std::string& script) {
    std::vector<std::string> lines;
    for (const Diagnostic& d : Check(script))
        lines.push_back(FormatDiagnostic("t.vlt", d));
    return lines;
}

// One row of the table: a script and the findings it must give, as file:line:column: severity:
// text, in order. An empty list means that the checker has to stay silent. The name also becomes
// part of the test name.
struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> findings;
};

// The table is a static inside a function, so it is built once, on first use. Two tests share it:
// one compares the findings, the other runs the scripts whose errors a run reports too.
const std::vector<Case>& Cases() {
    // Lines and columns count from 1: in INFO @LEN(@XYZQ(a)) the inner call starts at column 11.
    // The whole list is compared, so a script must not trip a second finding by accident. That is
    // why WAIT 90 is followed by REM, which keeps WAIT off the last line, and why the comparison
    // rows set %A first, which keeps the unset-variable warning away.
    static const std::vector<Case> cases = {
        // Errors a run fails on when it reaches the line.
        {"unknown command",
         "INFOO x\n",
         {"t.vlt:1:1: error: unknown command INFOO; did you mean INFO?"}},
        {"unknown command far from any", "XYZZY\n", {"t.vlt:1:1: error: unknown command XYZZY"}},
        {"tab in the command word",
         "INFO\tx\n",
         {"t.vlt:1:5: error: the command word holds a tab: separate the parameters with a blank "
          "(INFO, then a blank)"}},
        {"label with blanks in front",
         "  :DONE\n",
         {"t.vlt:1:3: error: a label starts in the first column: remove the blanks before ':'"}},
        {"unknown function",
         "INFO @LENGTH(abc)\n",
         {"t.vlt:1:6: error: unknown function @LENGTH; did you mean @LEN?"}},
        {"unknown function in an assignment",
         "%A = @UPER(x)\nINFO %A\n",
         {"t.vlt:1:6: error: unknown function @UPER; did you mean @UPPER?"}},
        {"unknown function nested",
         "INFO @LEN(@XYZQ(a))\n",
         {"t.vlt:1:11: error: unknown function @XYZQ"}},
        {"call without a parenthesis",
         "INFO @UPPER x\n",
         {"t.vlt:1:6: error: '@' starts a function call and no '(' follows: write the call as "
          "@NAME(...), or put the text in quotes"}},
        {"e-mail address",
         "INFO ann@example.com\n",
         {"t.vlt:1:9: error: '@' in 'ann@example.com' starts a function call; put the text in "
          "quotes"}},
        {"missing label",
         "GOTO nowhere\n",
         {"t.vlt:1:6: error: the label :NOWHERE does not exist"}},
        {"label with a blank at its end",
         "GOSUB LOOP\n:LOOP \n",
         {"t.vlt:1:7: error: the label :LOOP does not exist; the label on line 2 has blanks in "
          "its name: ':LOOP '"}},
        {"assignment without the blank",
         "%A=5\nINFO %A\n",
         {"t.vlt:1:3: error: write a blank between the variable and '=': %A = 5"}},
        {"assignment to no variable",
         "%0 = 5\n",
         {"t.vlt:1:1: error: '%0' is no variable: assign to %1..%9 or %A..%Z"}},
        {"UNTIL without REPEAT",
         "UNTIL x\n",
         {"t.vlt:1:1: error: UNTIL without REPEAT: no loop is open"}},
        // Blocks that do not close.
        {"ELSE without IF", "ELSE\n", {"t.vlt:1:1: warning: ELSE without IF: no IF above is open"}},
        {"END without IF",
         "INFO a\nEND\n",
         {"t.vlt:2:1: warning: END without IF: no IF above is open"}},
        {"IF left open",
         "IF x\nINFO a\n",
         {"t.vlt:1:1: warning: IF without END: the block is never closed; add END"}},
        {"REPEAT left open",
         "REPEAT\nINFO a\n",
         {"t.vlt:1:1: warning: REPEAT without UNTIL: the loop is never closed; add UNTIL"}},
        // Legal, almost never meant.
        {"comparison in IF",
         "%A = 5\nIF %A = 5\nEND\n",
         {"t.vlt:2:7: warning: IF is true for any non-empty text; compare with @EQUAL(%A,5)"}},
        {"greater-than in UNTIL",
         "%A = 5\nREPEAT\nUNTIL %A > 3\n",
         {"t.vlt:3:10: warning: UNTIL is true for any non-empty text; compare with "
          "@GREATER(%A,3)"}},
        {"not-equal in IF",
         "%A = 5\nIF %A <> 5\nEND\n",
         {"t.vlt:2:7: warning: IF is true for any non-empty text; compare with "
          "@NOT(@EQUAL(%A,5))"}},
        {"INFO with two parameters",
         "INFO Hello, world\n",
         {"t.vlt:1:12: warning: INFO shows only its first parameter; put the whole text in quotes "
          "to keep the comma"}},
        {"WARN with two parameters",
         "WARN a,b\n",
         {"t.vlt:1:7: warning: WARN shows only its first parameter; put the whole text in quotes "
          "to "
          "keep the comma"}},
        {"WAIT beyond a minute",
         "WAIT 90\nREM\n",
         {"t.vlt:1:6: warning: WAIT takes whole seconds from 1 to 60; '90' waits one second (wait "
          "longer with a loop of WAIT 60)"}},
        {"WAIT of half a second",
         "WAIT 0.5\nREM\n",
         {"t.vlt:1:6: warning: WAIT takes whole seconds from 1 to 60; '0.5' waits one second (wait "
          "longer with a loop of WAIT 60)"}},
        {"WAIT on the last line",
         "INFO a\nWAIT 5\n",
         {"t.vlt:2:1: warning: WAIT on the last line does not wait: the run ends after its last "
          "line; add a line after it (a REM will do)"}},
        {"percent sign in a word",
         "INFO 50%off\n",
         {"t.vlt:1:8: warning: '%o' in '50%off' is the variable %O; put the text in quotes if you "
          "meant a percent sign"}},
        {"a key right after a word", "INFO Dear Ann@CR()\n", {}},
        {"variable never set",
         "INFO [%B]\n",
         {"t.vlt:1:7: warning: %B is read but no line sets it: it is always empty"}},
        {"too many arguments",
         "INFO [@SUCC(1,2)] [@SUBSTR(abc,1,2,x)] [@LEN(@SUCC(1),y)]\n",
         {"t.vlt:1:14: warning: @SUCC takes 1 argument; the rest, '2)', is not read and stays in "
          "the line as text",
          "t.vlt:1:35: warning: @SUBSTR takes 3 arguments; the rest, 'x)', is not read and stays "
          "in the line as text",
          "t.vlt:1:54: warning: @LEN takes 1 argument; the rest, 'y)', is not read and stays in "
          "the line as text"}},
        {"as many arguments as read, quoted commas and nested calls",
         "INFO [@SUBSTR(\"a,b\",@SUM(1,2),1)] [@CR()] [@EQUAL(a,@LEN(b))]\n",
         {}},
        {"variable read before the first line that sets it",
         "INFO [%B]\n%C = @SUCC(%C)\n%B = 1\nINFO [%B]\n",
         {"t.vlt:1:7: warning: %B is read before any line sets it, so it is empty here (line 3 "
          "is the first to set it)",
          "t.vlt:2:12: warning: %C is read before any line sets it, so it is empty here (line 2 "
          "is the first to set it)"}},
        {"variable set first on a path through GOSUB, GOTO or a loop",
         "GOSUB INIT\nINFO [%A]\nGOTO LATER\n:BACK\nINFO [%B]\nREPEAT\n  INFO [%C]\n"
         "  %C = 1\nUNTIL %C\nEXIT\n:INIT\n%A = 1\nEXIT\n:LATER\n%B = 2\nGOTO BACK\n",
         {}},
        {"a computed jump can reach any line",
         "%L = HERE\nGOTO %L\nINFO [%B]\n:HERE\n%B = 1\n",
         {}},
        {"label defined twice",
         ":A\n:a\nGOTO A\n",
         {"t.vlt:2:1: warning: the label :A is defined again; jumps reach the first, on line 1"}},
        {"call not closed",
         "INFO @UPPER(abc\n",
         {"t.vlt:1:6: warning: the call @UPPER( is not closed: its last argument runs to the end "
          "of "
          "the line; add ')'"}},
        {"line over 255 characters",
         "INFO " + std::string(260, 'x') + "\n",
         {"t.vlt:1:256: warning: the line is longer than 255 characters; the rest is ignored: "
          "split "
          "it in two"}},
        // Nothing to say.
        {"quoted comparison and quoted address", "INFO \"5 = 5, ann@example.com, 50%off\"\n", {}},
        {"a structured script",
         "#!/usr/bin/env vlt\n%I = 0\nREPEAT\n  %I = @SUCC(%I)\n  IF @EQUAL(%I,2)\n    GOSUB "
         "TWO\n  ELSE\n    INFO %I\n  END\nUNTIL @EQUAL(%I,3)\nEXIT\n:TWO\nINFO two\nEXIT\n",
         {}},
        {"a command line parameter and REM", "REM @NOSUCH( \"\nINFO [%2]\n", {}},
        {"parameters a command never reads",
         "BEEP @NOSUCH(\n",
         {"t.vlt:1:6: warning: BEEP reads no parameters; the rest of the line is never evaluated"}},
        {"a second parameter never read",
         "CHD a, @NOSUCH(1)\n",
         {"t.vlt:1:8: warning: CHD reads only its first parameter; the rest of the line is never "
          "evaluated"}},
        {"a third parameter never read",
         "COPY a,b,c\n",
         {"t.vlt:1:10: warning: COPY reads only its first 2 parameters; the rest of the line is "
          "never evaluated"}},
        {"a comma after the last parameter read", "CHD a,\nMKD b, ,\n", {}},
        {"a dialog definition over two lines",
         "WINDOW CREATEDLG, Order, -1, -1, 260, 180, TEXT(T1;12;10;;;Name:), "
         "-\nEDIT(NAME;10;60;150), "
         "OK, CANCEL\nWAIT EVENT\nDIALOG CLOSE\n",
         {}},
        {"WAIT with EVENT and a time", "WAIT EVENT, 10\nREM\n", {}},
    };
    return cases;
}

class ScriptCheck : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptCheck, FindsExactlyWhatTheTableSays) {
    // Compares the complete list, so a missing finding, an extra one, a changed wording or a
    // different order all fail the row.
    EXPECT_EQ(Findings(GetParam().script), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptCheck, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores, so e-mail
                             // address becomes e_mail_address. Two rows whose names differ only in
                             // such characters would end up with the same test name, which
                             // GoogleTest rejects; keep the names distinct.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

struct VltRun {
    int status = 0;
    std::string err;
};

// Calls the console program inside the test process, with streams in place of the real ones. The
// input is empty, so a script that reads from it meets the end at once instead of hanging the
// test, and both outputs go to temporary files that are read back afterwards.
VltRun RunVlt(const std::vector<std::string>& args) {
    std::FILE* in = brenvik::testing::StreamOf("");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    VltRun r;
    r.status = brenvik::console::RunVlt(args, in, out, err);
    std::fclose(in);
    brenvik::testing::ReadBack(out);
    r.err = brenvik::testing::ReadBack(err);
    return r;
}

// Every error of the table that a run reports: the run fails on that line with that code.
TEST(ScriptCheckAgainstARun, ErrorsAreTheOnesARunReports) {
    brenvik::testing::TempDir scratch{"brenvik-check"};
    // Counts the runs made, so that the check at the end fails if the table stops holding errors
    // with a run code; otherwise the loop would pass without comparing anything.
    int compared = 0;
    for (const Case& c : Cases()) {
        for (const Diagnostic& d : Check(c.script)) {
            // Only errors with a run code have something to compare: the code is the exit status
            // expected of the run. Warnings and errors with code 0 are passed over.
            if (d.severity != brenvik::check::Severity::kError || d.runCode == 0) continue;
            const std::string path = scratch.write("t.vlt", c.script);
            const VltRun r = RunVlt({path});
            EXPECT_EQ(r.status, d.runCode) << c.name;
            // rfind with position 0 looks for a prefix only: the report has to begin with the
            // path, the line number and a colon; the column of the finding is not part of it.
            EXPECT_EQ(r.err.rfind(path + ":" + std::to_string(d.line) + ": ", 0), 0u)
                << c.name << ": " << r.err;
            ++compared;
            // A run ends on its first error, so later findings of the same script could never show
            // up in its report.
            break;
        }
    }
    EXPECT_GT(compared, 0);
}

// The runnable examples of the reference ("```vlt run" blocks); pitfall examples ("```vlt run
// pitfall") show a mistake on purpose and are listed apart.
std::vector<std::pair<std::string, std::string>> ReferenceExamples(bool pitfalls) {
    std::vector<std::pair<std::string, std::string>> examples;
    // Looks only at pages directly in docs. The order of a directory listing is not fixed, so an
    // example is known by its page and number rather than by its place in the result.
    for (const auto& entry : std::filesystem::directory_iterator(BRENVIK_SOURCE_DIR "/docs")) {
        if (entry.path().extension() != ".md") continue;
        std::istringstream page(brenvik::testing::ReadFile(entry.path()));
        std::string line;
        std::string block;
        bool inExample = false;
        // Counts per page, and only examples of the requested kind: example 2 is the second plain
        // one, or the second pitfall one, on that page.
        int n = 0;
        while (std::getline(page, line)) {
            // The second half compares two truth values: a fence marked pitfall is taken when
            // pitfalls is true, a plain one when it is false. A block of the other kind is never
            // opened, so its text and its closing fence match none of the branches.
            if (!inExample && line.rfind("```vlt run", 0) == 0 &&
                (line.rfind("```vlt run pitfall", 0) == 0) == pitfalls) {
                inExample = true;
                block.clear();
            } else if (inExample && line.rfind("```", 0) == 0) {
                inExample = false;
                examples.emplace_back(
                    entry.path().filename().string() + " example " + std::to_string(++n), block);
            } else if (inExample) {
                block += line + "\n";
            }
        }
    }
    return examples;
}

TEST(ScriptCheckNoise, TheReferenceExamplesGiveNoFindings) {
    const auto examples = ReferenceExamples(false);
    // Without this an empty result, say from a changed fence marker, would let the loop pass with
    // nothing checked.
    ASSERT_FALSE(examples.empty());
    for (const auto& [name, script] : examples)
        EXPECT_EQ(Findings(script), std::vector<std::string>{}) << name << ":\n" << script;
}

TEST(ScriptCheckNoise, TheSampleScriptsGiveNoFindings) {
    // The search covers subfolders too, unlike the one for the docs pages, and the count makes an
    // empty folder fail the test.
    int checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(BRENVIK_SOURCE_DIR "/examples")) {
        if (entry.path().extension() != ".vlt") continue;
        ++checked;
        EXPECT_EQ(Findings(brenvik::testing::ReadFile(entry.path())), std::vector<std::string>{})
            << entry.path();
    }
    EXPECT_GT(checked, 0);
}

TEST(ScriptCheckNoise, ThePitfallExamplesWarnAndRun) {
    const auto examples = ReferenceExamples(true);
    ASSERT_FALSE(examples.empty());
    for (const auto& [name, script] : examples) {
        // A pitfall example has to give at least one finding, and none of them may be an error: it
        // shows legal script that does something unexpected, not script that fails.
        const std::vector<Diagnostic> found = Check(script);
        EXPECT_FALSE(found.empty()) << name << " shows no pitfall the check finds";
        for (const Diagnostic& d : found)
            EXPECT_EQ(d.severity, brenvik::check::Severity::kWarning) << name;
    }
}

// Script tests that show an edge of the language on purpose, and what the check rightly says.
const std::map<std::string, const char*> kEdgeScripts = {
    {"cut_at_255.vlt", "lines longer than 255 characters"},
    {"goto_empty_label.vlt", "a variable read that is never set"},
    {"goto_labels.vlt", "a label defined twice"},
    {"if_blank_condition.vlt", "a true IF without END"},
    {"if_nested_blocks.vlt", "an unknown function in a block that is always skipped"},
    {"line_kinds.vlt", "ENDD without IF"},
    {"params_quotes.vlt", "INFO with a second parameter"},
    {"params_variables.vlt", "a variable read that is never set"},
    {"programs_clipboard_full.vlt", "lines longer than 255 characters"},
    {"until_after_subroutine.vlt", "a subroutine that leaves its loops open"},
};

TEST(ScriptCheckNoise, ScriptTestsThatRunCleanlyGiveNoFindings) {
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(BRENVIK_SOURCE_DIR "/tests/scripts")) {
        if (entry.path().extension() != ".vlt") continue;
        const std::string script = brenvik::testing::ReadFile(entry.path());
        // A script that carries this remark anywhere in its text is meant to fail, so findings in
        // it prove nothing.
        if (script.find("REM expect error") != std::string::npos) continue;
        const std::string file = entry.path().filename().string();
        const std::vector<Diagnostic> found = Check(script);
        // Scripts on the list are checked the other way round: they must still give a finding. An
        // entry whose script or rule has changed then fails here, so the list cannot quietly cover
        // scripts that no longer need it.
        if (kEdgeScripts.count(file) != 0) {
            EXPECT_FALSE(found.empty()) << file << " no longer shows " << kEdgeScripts.at(file);
            continue;
        }
        // Counted after both exclusions, so the check at the end demands at least one script that
        // was really held to giving no findings.
        ++checked;
        for (const Diagnostic& d : found)
            ADD_FAILURE() << file << ": " << FormatDiagnostic("", d);
    }
    EXPECT_GT(checked, 0);
}

TEST(VltCheck, StatusTellsErrorsFromWarnings) {
    brenvik::testing::TempDir scratch{"brenvik-check"};
    const std::string clean = scratch.write("clean.vlt", "INFO hello\n");
    const std::string warned = scratch.write("warned.vlt", "INFO a, b\n");
    const std::string failing = scratch.write("failing.vlt", "INFOO x\n");
    // The worst finding over all files decides: 0 for none, 1 for warnings, 2 as soon as one file
    // has an error. So the clean, warned and failing files together give 2.
    EXPECT_EQ(RunVlt({"--check", clean}).status, 0);
    EXPECT_EQ(RunVlt({"--check", warned}).status, 1);
    EXPECT_EQ(RunVlt({"--check", clean, warned, failing}).status, 2);
    // No file to check is a wrong call and gets a status of its own, apart from the results 0 to
    // 2; so does a file that does not exist.
    EXPECT_EQ(RunVlt({"--check"}).status, 64);
    EXPECT_EQ(RunVlt({"--check", scratch.write("x", "") + ".missing"}).status, 66);
}

// The report of a failing run: the line, a caret under the mistake, and a hint.
TEST(VltErrorReport, ShowsTheCaretAndTheHint) {
    struct Row {
        const char* script;
        const char* report;  // after "FILE:1: MESSAGE\n"
    };
    // The caret stands under the column the check gives: %A=5 is reported at column 3, so two
    // blanks come before it, and @LENGTH at column 6 gets five. The help topic in brackets can
    // belong to the suggested name, such as key_INFO for INFOO.
    const Row rows[] = {
        {"%A=5\n",
         "%A=5\n  ^\nhint: write a blank between the variable and '=': %A = 5 (help: "
         "Error_Messages)\n"},
        {"INFOO x\n",
         "INFOO x\n^\nhint: unknown command INFOO; did you mean INFO? (help: key_INFO)\n"},
        {"INFO @LENGTH(abc)\n",
         "INFO @LENGTH(abc)\n     ^\nhint: unknown function @LENGTH; did you mean @LEN? (help: "
         "fn_LEN)\n"},
        {"INFO\tx\n",
         "INFO\tx\n    ^\nhint: the command word holds a tab: separate the parameters with a blank "
         "(INFO, then a blank) (help: key_INFO)\n"},
    };
    brenvik::testing::TempDir scratch{"brenvik-check"};
    for (const Row& row : rows) {
        const std::string path = scratch.write("t.vlt", row.script);
        const VltRun r = RunVlt({path});
        // The first line holds the path, which depends on the scratch folder, so only the text
        // after its line end is compared.
        const std::size_t afterMessage = r.err.find('\n');
        // Has to stop the test here: npos + 1 wraps round to 0, and the comparison would then run
        // over the whole output.
        ASSERT_NE(afterMessage, std::string::npos) << r.err;
        EXPECT_EQ(r.err.substr(afterMessage + 1), row.report);
    }
}

}  // namespace
