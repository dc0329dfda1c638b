// The arithmetic functions and @FORMAT, evaluated as parameters through the whole evaluator.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/fake_number_locale.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::functions {
namespace {

using testing::EngineFixture;

std::string Padded(std::string text, std::size_t width = 14) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

struct Case {
    std::string text;  // a line holding the call
    std::string line;  // the line afterwards, padding included
    bool ok;
};

// Each case runs with okFlag set to the opposite of what it expects, so a call that leaves the
// flag alone fails.
void RunCases(const std::vector<Case>& cases, platform::NumberLocale* locale = nullptr) {
    for (const Case& c : cases) {
        EngineFixture f;
        f.engine.platform.numberLocale = locale;
        f.engine.state.okFlag = !c.ok;
        f.Param(c.text);
        EXPECT_EQ(f.Line(), c.line) << c.text;
        EXPECT_EQ(f.engine.state.okFlag, c.ok) << c.text;
        EXPECT_EQ(f.engine.state.errorCode, 0) << c.text;
    }
}

TEST(Arithmetic, Integers) {
    RunCases({
        {"@SUM(2,3)", "5", true},
        {"@SUM(2147483647,1)", "-2147483648", true},
        {"@SUM(-2147483648,-1)", "2147483647", true},
        {"@SUM($10,1)", "17", true},
        {"@SUM($FFFFFFFF,1)", "0", true},
        {"@SUM( 5,1)", "6", true},
        {"@SUM(+5,-1)", "4", true},
        {"@SUM(5x,1)", "", false},
        {"@SUM(,1)", "", false},
        {"@SUM(1,)", "", false},
        {"@SUM(\"5 \",1)", "", false},
        {"@SUM(2147483648,0)", "", false},
        {"@DIFF(3,5)", "-2", true},
        {"@DIFF(-2147483648,1)", "2147483647", true},
        {"@PROD(65536,65536)", "0", true},
        {"@PROD(-3,7)", "-21", true},
        {"@PROD(65537,65537)", "131073", true},
        {"@DIV(7,2)", "3", true},
        {"@DIV(-7,2)", "-3", true},
        {"@DIV(7,-2)", "-3", true},
        {"@DIV(-2147483648,1)", "-2147483648", true},
        {"@DIV(-2147483648,2)", "-1073741824", true},
        {"@DIV(1,0)", "", false},
        {"@DIV(0,0)", "", false},
        {"@DIV(-2147483648,-1)", "", false},
        {"@SUCC(9)", "10", true},
        {"@SUCC(-1)", "0", true},
        {"@SUCC(2147483647)", "-2147483648", true},
        {"@PRED(0)", "-1", true},
        {"@PRED(-2147483648)", "2147483647", true},
        {"@SUCC()", "", false},
        {"@PRED(x)", "", false},
        // Digits carried and borrowed, and the texts that are not in IntToText's form.
        {"@SUCC(0)", "1", true},
        {"@SUCC(199)", "200", true},
        {"@SUCC(999999999)", "1000000000", true},
        {"@SUCC(1000000000)", "1000000001", true},
        {"@SUCC(007)", "8", true},
        {"@SUCC(+5)", "6", true},
        {"@SUCC( 5)", "6", true},
        {"@SUCC($F)", "16", true},
        {"@SUCC(5a)", "", false},
        {"@PRED(1)", "0", true},
        {"@PRED(10)", "9", true},
        {"@PRED(1000)", "999", true},
        {"@PRED(200)", "199", true},
        {"@PRED(010)", "9", true},
        {"@PRED(-5)", "-6", true},
    });
}

TEST(Arithmetic, EveryArgumentIsReadBeforeAnyIsJudged) {
    RunCases({
        // The whole call, up to its ")", is replaced even when the first argument is bad.
        {"@SUM(x,1)z", "z", false},
        {"@DIV(1,0)z", "z", false},
        {"@FADD(x,1)z", "z", false},
        {"@FORMAT(x,8.2)z", "z", false},
        // A call inside a later argument still runs.
        {"@SUM(x,@SUCC(1))z", "z", false},
    });
}

TEST(Arithmetic, Reals) {
    RunCases({
        {"@FADD(1,2)", Padded("3"), true},
        {"@FADD(.5,1.)", Padded("1.5"), true},
        {"@FADD(.,1)", Padded("1"), true},
        {"@FADD(-0.25,0)", Padded("-0.25"), true},
        {"@FADD(2.5e-4,1E+2)", Padded("100.00025"), true},
        {"@FSUB(1,3)", Padded("-2"), true},
        {"@FSUB(0.3,0.1)", Padded("0.2"), true},
        {"@FSUB(1,1)", Padded("0"), true},
        {"@FMUL(1E10,1E10)", Padded("1E20"), true},
        {"@FMUL(-1.5,1E-7)", Padded("-1.5E-7"), true},
        {"@FMUL(1E300,1E300)", "", false},  // overflow
        {"@FDIV(1,3)", "0.333333333333333", true},
        {"@FDIV(-1,0)", "", false},
        {"@FDIV(0,0)", "", false},
        {"@FDIV(1E-300,1E300)", Padded("0"), true},  // underflow
        {"@FLN(0)", "", false},
        {"@FLN(-1)", "", false},
        {"@FLN(1)", Padded("0"), true},
        {"@FLN(2.718281828459045)", Padded("1"), true},
        {"@FEXP(1000)", "", false},
        {"@FEXP(-1000)", Padded("0"), true},
        {"@FEXP(0)", Padded("1"), true},
        {"@FEXP(1)", Padded("2.71828182845905"), true},
        {"@FADD(1E5000,0)", "", false},
        {"@FADD(1E400,0)", "", false},  // beyond the double range
        {"@FADD(1,)", "", false},
        {"@FADD(-,1)", "", false},
        {"@FADD(1E,1)", "", false},
        {"@FADD(1,2)x", Padded("3") + "x", true},
    });
}

TEST(Arithmetic, Format) {
    RunCases({
        {"@FORMAT(3.14159,8.2)", "3.14    ", true},
        {"@FORMAT(3.14159,.3)", "3.142", true},
        {"@FORMAT(2.5,.0)", "3", true},
        {"@FORMAT(-2.5,.0)", "-3", true},
        {"@FORMAT(0.5,)", "0.50", true},
        {"@FORMAT(12,6)", "12.00 ", true},
        {"@FORMAT(-0.001,.2)", "0.00", true},
        {"@FORMAT(1,10.10)", "", true},  // the layout pushes the "f" out of the format
        {"@FORMAT(x,8.2)", "", false},
        {"@FORMAT(,8.2)", "", false},
    });
}

TEST(Arithmetic, RealsPrintTheLocaleDecimalSeparator) {
    platform::FakeNumberLocale comma(U",");
    RunCases(
        {
            {"@FDIV(1,4)", Padded("0,25"), true},
            {"@FMUL(-1.5,1E-7)", Padded("-1,5E-7"), true},
            {"@FORMAT(3.14159,8.2)", "3,14    ", true},
            {"@FADD(1.5,1)", Padded("2,5"), true},  // input always uses "."
            {"@FADD(\"1,5\",1)", "", false},
            {"@SUM(1,2)", "3", true},
        },
        &comma);

    // A separator of more than one character keeps the padded width.
    platform::FakeNumberLocale wide(U"<>");
    RunCases({{"@FDIV(1,4)", Padded("0<>25"), true}}, &wide);
}

}  // namespace
}  // namespace brenvik::functions
