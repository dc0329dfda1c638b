#include "tests/differential/script_generator.h"

#include <array>
#include <string_view>

namespace brenvik::testing {
namespace {

// Names as scripts write them: in full, abbreviated, run on, in lower case. Only functions
// whose results depend on their arguments alone.
constexpr std::array<std::string_view, 35> kNames = {
    "SUCC",   "PRED",  "SUM",  "DIFF", "PROD",    "DIV",  "EQUAL",  "GREATER", "LEN",
    "SUBSTR", "UPPER", "POS",  "NOT",  "NULL",    "ZERO", "CHR",    "ASC",     "OK",
    "CR",     "TAB",   "NAME", "EXT",  "FADD",    "FSUB", "FORMAT", "succ",    "Equal",
    "L",      "C",     "SU",   "SUBS", "NOTNULL", "ASCH", "G",      "N",
};
// Names that select no function (error 7), or that end where the scan does not expect.
constexpr std::array<std::string_view, 7> kBadNames = {"XYZ", "R", "B", "E", "LEN ", "SUCC(", "D"};

// Numbers at the edges of what the integer rules accept, and texts that are almost numbers.
constexpr std::array<std::string_view, 22> kNumbers = {
    "0",          "1",           "7",          "12",          "-5",     "+3",      "199", "255",
    "256",        "$1F",         "$ffffffff",  "$100000000",  " 7",     "7 ",      "-",   "$",
    "2147483647", "-2147483648", "2147483648", "99999999999", "-32767", "1000000",
};

// Characters of plain literals: letters, digits, blanks, and what the scan stops at or passes.
constexpr std::string_view kLiteralChars = "abcXYZ019 -+$.,()\\/:";
// Characters inside quotes: also what would be a variable or a call outside them.
constexpr std::string_view kQuotedChars = "ab Z9,()%@A.";
constexpr std::string_view kVarNames = "ABCDEFabc1";

}  // namespace

std::string ScriptGenerator::literal() {
    if (chance(60)) return std::string(kNumbers[static_cast<std::size_t>(pick(kNumbers.size()))]);
    std::string s;
    const int n = 1 + pick(6);
    for (int i = 0; i < n; ++i)
        s.push_back(kLiteralChars[static_cast<std::size_t>(pick(kLiteralChars.size()))]);
    return s;
}

std::string ScriptGenerator::quoted() {
    std::string s = "\"";
    const int n = pick(8);
    for (int i = 0; i < n; ++i)
        s.push_back(kQuotedChars[static_cast<std::size_t>(pick(kQuotedChars.size()))]);
    if (chance(90)) s.push_back('"');  // now and then a quote that runs to the end of the line
    if (chance(10)) s += "\"x\"";      // a doubled stretch
    return s;
}

std::string ScriptGenerator::variable() {
    if (chance(8)) {
        constexpr std::array<std::string_view, 4> kOdd = {"%0", "%!", "%%", "%"};
        return std::string(kOdd[static_cast<std::size_t>(pick(kOdd.size()))]);
    }
    return std::string("%") + kVarNames[static_cast<std::size_t>(pick(kVarNames.size()))];
}

std::string ScriptGenerator::call(int depth) {
    std::string s = "@";
    if (chance(3)) {
        s += kBadNames[static_cast<std::size_t>(pick(kBadNames.size()))];
    } else {
        s += kNames[static_cast<std::size_t>(pick(kNames.size()))];
    }
    if (chance(2)) return s;  // no parenthesis: error 8, unless one comes later in the line
    s += chance(1) ? " (" : "(";
    const int args = pick(5);
    for (int i = 0; i < args; ++i) {
        if (i > 0) s += ",";
        if (chance(15)) s += " ";
        if (!chance(10)) s += param(depth + 1);
        if (chance(10)) s += "  ";
    }
    if (chance(92)) s += ")";
    return s;
}

std::string ScriptGenerator::piece(int depth) {
    const int kind = pick(100);
    if (kind < 30 && depth < 4) return call(depth);
    if (kind < 60) return variable();
    if (kind < 75) return quoted();
    return literal();
}

std::string ScriptGenerator::param(int depth) {
    std::string s;
    const int n = 1 + pick(depth == 0 ? 4 : 2);
    for (int i = 0; i < n; ++i)
        s += piece(depth);
    return s;
}

// Parameters of the shape that the interpreter reads by a plan: plain text, variables and calls
// whose arguments are each plain text, a variable or a call, with results that grow the line up
// to and past its 255 characters.
std::string ScriptGenerator::simpleArg(int depth) {
    const int kind = pick(100);
    std::string s = chance(10) ? " " : "";
    if (kind < 35 && depth < 3) {
        s += simpleCall(depth + 1);
    } else if (kind < 70) {
        s += "%";
        s.push_back(kVarNames[static_cast<std::size_t>(pick(kVarNames.size()))]);
    } else if (kind < 95) {
        s += std::string(kNumbers[static_cast<std::size_t>(pick(kNumbers.size()))]);
    }
    if (chance(10)) s += " ";
    return s;
}

std::string ScriptGenerator::simpleCall(int depth) {
    // Functions that make long results from long arguments, and a few others.
    constexpr std::array<std::string_view, 12> kSimple = {
        "SUBSTR", "UPPER", "LEN",  "SUCC", "EQUAL", "GREATER",
        "NOT",    "POS",   "DIFF", "OK",   "CHR",   "SUBS",
    };
    std::string s = "@";
    s += kSimple[static_cast<std::size_t>(pick(kSimple.size()))];
    s += "(";
    const int args = 1 + pick(3);
    for (int i = 0; i < args; ++i) {
        if (i > 0) s += ",";
        s += simpleArg(depth);
    }
    return s + ")";
}

std::string ScriptGenerator::simpleParam() {
    std::string s;
    const int n = 1 + pick(3);
    for (int i = 0; i < n; ++i) {
        const int kind = pick(100);
        if (kind < 50) {
            s += simpleCall(0);
        } else if (kind < 80) {
            s += "%";
            s.push_back(kVarNames[static_cast<std::size_t>(pick(kVarNames.size()))]);
        } else {
            s += literal();
        }
    }
    return s;
}

std::string ScriptGenerator::longValue() {
    // Quoted, so that its commas, "%" and "@" stay in the variable's text.
    const int n = 150 + pick(100);
    std::string s = "\"";
    for (int i = 0; i < n; ++i)
        s.push_back(kQuotedChars[static_cast<std::size_t>(pick(kQuotedChars.size()))]);
    return s + "\"";
}

std::string ScriptGenerator::line(int labels) {
    const int kind = pick(100);
    std::string s;
    if (kind < 50) {
        // An assignment: of a parameter, or of variables run together.
        s = "%";
        s.push_back(kVarNames[static_cast<std::size_t>(pick(6))]);
        s += " = ";
        if (kind < 20) {
            s += simpleParam();
        } else if (kind < 40) {
            s += param(0);
        } else {
            for (int i = 0; i < 3; ++i)
                s += variable();
        }
    } else if (kind < 65) {
        s = "INFO ";
        s += param(0);
        if (chance(20)) {
            s.push_back(',');
            s += param(0);
        }
    } else if (kind < 68) {
        s = "WARN ";
        s += param(0);
    } else if (kind < 74) {
        s = "IF ";
        s += chance(50) ? simpleParam() : param(0);
        ++openIfs_;
    } else if (kind < 77) {
        s = openIfs_ > 0 || chance(5) ? "ELSE" : "REM";
    } else if (kind < 82) {
        s = openIfs_ > 0 || chance(5) ? "END" : "REM";
        if (openIfs_ > 0) --openIfs_;
    } else if (kind < 85) {
        s = "REPEAT";
        ++openRepeats_;
    } else if (kind < 89) {
        if (openRepeats_ == 0 && !chance(5)) return "REM";
        if (openRepeats_ > 0) --openRepeats_;
        s = "UNTIL ";
        s += chance(50) ? simpleParam() : param(0);
    } else if (kind < 92) {
        s = ":L";
        s += std::to_string(pick(labels));
    } else if (kind < 95) {
        s = "GOTO L";
        s += std::to_string(pick(labels));
    } else if (kind < 96) {
        s = "GOSUB L";
        s += std::to_string(pick(labels));
    } else if (kind < 97) {
        s = "EXIT";
    } else {
        s = "REM ";
        s += param(0);
    }
    return s;
}

std::string ScriptGenerator::script() {
    std::string s;
    // Variables first: short texts, long ones near the limit, and doubled long ones that the
    // assignment cuts at 255 characters.
    const int fills = 1 + pick(4);
    for (int i = 0; i < fills; ++i) {
        const char var = kVarNames[static_cast<std::size_t>(pick(6))];
        std::string value;
        const int kind = pick(10);
        if (kind < 4) {
            value = longValue();
        } else if (kind < 6) {
            value = std::string("%") + kVarNames[static_cast<std::size_t>(pick(6))] + "%" +
                    kVarNames[static_cast<std::size_t>(pick(6))];
        } else {
            value = param(0);
        }
        s += std::string("%") + var + " = " + value + "\r\n";
    }
    openIfs_ = 0;
    openRepeats_ = 0;
    const int lines = 3 + pick(12);
    const int labels = 1 + pick(3);
    for (int i = 0; i < lines; ++i)
        s += line(labels) + "\r\n";
    for (; openIfs_ > 0; --openIfs_)
        s += "END\r\n";
    return s;
}

}  // namespace brenvik::testing
