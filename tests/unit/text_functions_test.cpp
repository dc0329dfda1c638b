// The text functions and tests, evaluated as parameters through the whole evaluator.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/error_codes.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"

namespace brenvik::functions {
namespace {

using testing::EngineFixture;

struct Case {
    std::string text;    // a parameter text holding the call
    std::string result;  // the parameter it yields
    bool ok = true;      // okFlag afterwards (it is true before)
    int error = 0;
};

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EngineFixture f;
        testing::ExpectCall(f, c.text, c.result, c.ok, c.error);
    }
}

TEST(TextFunctions, AscAndChr) {
    RunCases({
        {"@ASC(A)", "65"},
        {"@ASC(abc)", "97"},
        {"@ASC(é)", "233"},
        {"@ASC(€)", "8364"},  // above Latin-1: the code point
        {"@ASC()", "0"},
        {"@ASC(\" \")", "32"},
        {"@CHR(65)", "A"},
        {"@CHR(321)", "A"},  // low 8 bits
        {"@CHR(-1)", "ÿ"},
        {"@CHR(233)", "é"},
        {"@CHR($41)", "A"},
        {"@CHR(x)", "\x01", false},
        {"@CHR()", std::string(1, '\0')},
        {"@ASC(@CHR(200))", "200"},
        // A key character gives its key code; the letter of the same code is the letter.
        {"@ASC(@KEY(F1))", "228"},
        {"@ASC(@KEY(DEL))", "249"},
        {"@ASC(@SHIFT(x))", "250"},
        {"@ASC(@ALT())@ASC(@CTRL())", "254252"},
        {"@CHR(228)", "ä"},
        {"@ASC(ä)", "228"},
        {"@EQUAL(@CHR(228),@KEY(F1))", ""},
        {"@ASC(\uf0e3)", "61667"},
    });
}

TEST(TextFunctions, CrAndTabEvaluateTheirArgument) {
    RunCases({
        {"@CR()", "\r"},
        {"@TAB()", "\t"},
        {"a@TAB(ignored)b", "a\tb"},
        // The argument runs, so a call inside it still reports through okFlag.
        {"@CR(@CHR(x))", "\r", false},
    });
}

TEST(TextFunctions, LenAndUpper) {
    RunCases({
        {"@LEN()", "0"},
        {"@LEN(\"  \")", "2"},
        {"@LEN(abc)", "3"},
        {"@LEN(äöü)", "3"},  // characters, not bytes
        {"@UPPER(äbc)", "äBC"},
        {"@UPPER(a1-z_{)", "A1-Z_{"},
        {"@UPPER()", ""},
    });
}

TEST(TextFunctions, Pos) {
    RunCases({
        {"@POS(b,abc)", "2"},
        {"@POS(B,abc)", "0"},
        {"@POS(,abc)", "0"},
        {"@POS(bc,abcbc)", "2"},
        {"@POS(abcd,abc)", "0"},
        {"@POS(abc,abc)", "1"},
        {"@POS(a,)", "0"},
        {"@POS(\" \",\"a b\")", "2"},
    });
}

TEST(TextFunctions, Substr) {
    RunCases({
        {"@SUBSTR(abcdef,2,4)", "bcd"},
        {"@SUBSTR(abcdef,4,2)", "abcdef"},
        {"@SUBSTR(abcdef,0,2)", "abc"},  // from below 1 keeps the count
        {"@SUBSTR(abcdef,-1,1)", "abc"},
        {"@SUBSTR(abcdef,5,9)", "ef"},
        {"@SUBSTR(abcdef,7,9)", ""},
        {"@SUBSTR(abcdef,300,400)", "abcdef"},
        {"@SUBSTR(abcdef,254,255)", ""},
        {"@SUBSTR(abcdef,255,255)", "abcdef"},
        {"@SUBSTR(abcdef,1,256)", "abcdef"},
        {"@SUBSTR(abcdef,3,3)", "c"},
        {"@SUBSTR(abcdef,,1)", "ab"},  // the empty text is 0
        {"@SUBSTR(abcdef,-2147483648,2)", "abcdef"},
        {"@SUBSTR(abcdef,$2,$3)", "bc"},
        // A from or to that is not a number: error 13; what follows the bad one is not read.
        {"@SUBSTR(abc,x,2)", "abc2)", false, engine::kInvalidFunctionArgument},
        {"@SUBSTR(abc,1,x)", "abc", false, engine::kInvalidFunctionArgument},
        {"@SUBSTR(abc,-32767,2)", "abc2)", false, engine::kInvalidFunctionArgument},
    });
}

TEST(TextFunctions, Equal) {
    RunCases({
        {"@EQUAL(abc,ABC)", "1"},
        {"@EQUAL(abc,abc )", "1"},
        {"@EQUAL(abc,\"abc \")", ""},
        {"@EQUAL(abc,abd)", ""},
        {"@EQUAL(abc,ab)", ""},
        {"@EQUAL(,)", "1"},
        {"@EQUAL(ä,Ä)", ""},  // only a..z have a case
        {"@EQUAL(1000000,1000000)", "1"},
        {"@EQUAL(10,010)", ""},  // texts, not numbers
    });
}

TEST(TextFunctions, Greater) {
    RunCases({
        {"@GREATER(10,9)", "1"},     {"@GREATER(9,10)", ""},        {"@GREATER(-5,3)", ""},
        {"@GREATER(3,-5)", "1"},     {"@GREATER(40000,1)", "1"},    {"@GREATER(10,10)", ""},
        {"@GREATER($10,15)", "1"},   {"@GREATER($FFFFFFFF,0)", ""},  // -1
        {"@GREATER(10,abc)", ""},   // a number is never greater than a non-number
        {"@GREATER(abc,10)", "1"},  // "A" (65) above "1" (49)
        {"@GREATER(b,A)", "1"},      {"@GREATER(B,a)", "1"},        {"@GREATER(a,B)", ""},
        {"@GREATER(ab,a)", "1"},     {"@GREATER(a,ab)", ""},        {"@GREATER(a,A)", ""},
        {"@GREATER(,a)", ""},        {"@GREATER(a,)", "1"},         {"@GREATER(,)", ""},
        {"@GREATER(\"10 \",9)", ""},  // not an integer text: "1" is below "9"
        {"@GREATER(x10,x9)", ""},    {"@GREATER(ä,z)", "1"},  // by character code
    });
}

TEST(TextFunctions, NotNullAndZero) {
    RunCases({
        {"@NOT()", "1"},
        {"@NULL()", "1"},
        {"@NOT(0)", ""},
        {"@NULL(x)", ""},
        {"@NOT(\" \")", ""},
        {"@ZERO()", "1"},
        {"@ZERO(0)", "1"},
        {"@ZERO($0)", "1"},
        {"@ZERO(-0)", "1"},
        {"@ZERO(5)", ""},
        {"@ZERO(x)", "", false},
        {"@ZERO(-32767)", "", false},
    });
}

TEST(TextFunctions, OkReportsTheFlagAfterItsArgument) {
    struct OkCase {
        std::string text;
        bool before;  // okFlag before the call
        std::string result;
    };
    const OkCase cases[] = {
        {"@OK()", true, "1"},       {"@OK()", false, ""},          {"@OK(anything)", true, "1"},
        {"@OK(@CHR(x))", true, ""}, {"@OK(@CHR(65))", false, "1"}, {"@OK(@ZERO(x))", true, ""},
    };
    for (const OkCase& c : cases) {
        EngineFixture f;
        f.engine.state.okFlag = c.before;
        EXPECT_EQ(f.Param(c.text), c.result) << c.text << " after " << c.before;
        EXPECT_EQ(f.engine.state.errorCode, 0) << c.text;
    }
}

TEST(TextFunctions, OkIsSetByAFreshStart) {
    // The fixture starts as a fresh run does.
    EngineFixture f;
    EXPECT_EQ(f.Param("@OK()"), "1");
}

TEST(TextFunctions, NameAndExt) {
    RunCases({
        {R"(@NAME(C:\DOCS\LETTER.TXT))", "LETTER"},
        {R"(@NAME(c:\docs\readme))", "README"},
        {"@NAME(a.b.c)", "A"},
        {R"(@NAME(c:\docs\.cfg))", ""},
        {"@NAME(c:file.txt)", "FILE"},
        {"@NAME(/home/ann/notes.txt)", "NOTES"},
        {"@NAME(/home/dir.x/file)", "FILE"},
        {"@NAME(dir/)", ""},
        {"@NAME(äpfel.txt)", "äPFEL"},
        {"@NAME()", ""},
        {R"(@EXT(c:\docs\page.html))", "HTM"},
        {R"(@EXT(c:\dir.x\file))", ""},
        {"@EXT(name.)", ""},
        {"@EXT(a.b)", "B"},
        {"@EXT(archive.tar.gz)", "GZ"},
        {"@EXT(/home/ann/notes.txt)", "TXT"},
        {"@EXT(/home/dir.x/file)", ""},
        {"@EXT(c:.ini)", "INI"},
        {"@EXT(.bashrc)", "BAS"},
        {"@EXT()", ""},
    });
}

}  // namespace
}  // namespace brenvik::functions
