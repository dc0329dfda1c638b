/*
 * Checks a script without running it: Checker walks the lines and gathers findings, which
 * CheckScript hands back sorted by line and column. A first pass collects the labels and the
 * assignments, so that a jump or a read can be compared with lines further down. The second pass
 * decodes the lines and scans their parameters, noting variable reads and the lines that a dialog
 * continues onto. The block check and the two variable reports come last, because they need what
 * the second pass noted. Positions are 0-based inside and become 1-based when a finding is added.
 */
#include "check/script_check.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "check/nearest_name.h"
#include "engine/commands.h"
#include "engine/decoded_lines.h"
#include "engine/for_each_line.h"
#include "engine/keyword.h"
#include "engine/label_index.h"
#include "engine/run_loop.h"
#include "engine/text.h"
#include "engine/text_codec.h"
#include "engine/vars.h"
#include "functions/catalogue.h"

namespace brenvik::check {
namespace {

using engine::Command;
using engine::DecodedLine;

std::string Utf8(std::u32string_view s) {
    return engine::EncodeUtf8(s);
}

// Works character by character, so the result is as long as the input and an index found in it,
// such as the tab in unknownCommand, also fits the line.
std::u32string Upper(std::u32string_view s) {
    std::u32string u(s);
    for (char32_t& c : u)
        c = engine::UpperChar(c);
    return u;
}

// "%A" for the variable letter A (a..z are named in capitals).
std::string VariableName(char32_t letter) {
    std::string name(1, '%');
    name += static_cast<char>(engine::UpperChar(letter));
    return name;
}

bool IsAlnum(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// One parameter as written: where it stands and what it holds.
struct Param {
    int start = 0;  // 0-based index of its first character in the line (after blanks)
    int end = 0;    // one past its last character
    // Set by a variable standing directly in the parameter, even where the command does not
    // evaluate it. One inside a call's arguments shows only as call.
    bool variable = false;
    bool call = false;
    bool quoted = false;
};

// Holds the state of one check. It keeps a reference to the caller's lines, so they must outlive
// it and stay unchanged while it runs. One object serves for one run: its tables are not cleared,
// and run moves the findings out.
class Checker {
  public:
    explicit Checker(const std::vector<std::u32string>& lines) : raw_(lines) {}

    std::vector<Diagnostic> run() {
        // Must come before the line checks: jump looks a label up in labels_, and a GOTO may name
        // one that stands further down.
        collectLabelsAndAssignments();
        for (int i = 0; i < static_cast<int>(raw_.size()); ++i) {
            // createDialog has already scanned these lines as parameters while checking the WINDOW
            // line above them. Decoding them as commands could report their text as mistakes.
            if (continuation_.count(i) != 0) continue;
            checkLine(i);
        }
        // These three need the finished loop: checkStructure and the path search skip the lines in
        // continuation_, and the variable reports work from firstRead_ and reads_.
        checkStructure();
        reportUnsetVariables();
        reportVariablesReadBeforeSet();
        // The reports above come grouped by kind, and firstRead_ is walked in no fixed order, so
        // sorting puts everything in reading order. The stable sort keeps findings at the same
        // place in the order they were added.
        std::stable_sort(out_.begin(), out_.end(), [](const Diagnostic& a, const Diagnostic& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        return std::move(out_);
    }

  private:
    // The line as the run reads it: at most 255 characters.
    std::u32string_view line(int i) const {
        const std::u32string& s = raw_[static_cast<std::size_t>(i)];
        // Cutting only the tail keeps every index valid in the full line too, so columns need no
        // correction. The view points into raw_.
        return std::u32string_view(s).substr(0, engine::kMaxText);
    }

    static engine::Text AsText(std::u32string_view s) { return engine::Text(s); }

    bool isComment(int i) const {
        return i == 0 && line(0).size() >= 2 && line(0)[0] == U'#' && line(0)[1] == U'!';
    }

    void add(int line, int column, Severity severity, int runCode, std::string message,
             std::string topic = {}) {
        out_.push_back(
            {line + 1, column + 1, severity, runCode, std::move(message), std::move(topic)});
    }

    // Labels with their first line, the label defined twice, and which variables any line sets.
    void collectLabelsAndAssignments() {
        for (int i = 0; i < static_cast<int>(raw_.size()); ++i) {
            const std::u32string_view l = line(i);
            if (!l.empty() && l[0] == U':') {
                // The name is all that follows the colon, cut at kMaxLabelName characters and with
                // its blanks kept, while jump trims the label it looks for. That is why jump has a
                // message of its own for a name with blanks.
                const std::u32string name =
                    Upper(l.substr(1, std::min<std::size_t>(l.size() - 1, engine::kMaxLabelName)));
                // emplace leaves an existing entry alone, so the map keeps the first line of a
                // name, and it->second still gives that line when the name turns up again.
                auto [it, inserted] = labels_.emplace(name, i);
                if (!inserted) {
                    add(i, 0, Severity::kWarning, 0,
                        "the label :" + Utf8(name) +
                            " is defined again; jumps reach the first, on line " +
                            std::to_string(it->second + 1));
                }
                continue;
            }
            if (isComment(i)) continue;
            const DecodedLine d = engine::DecodeLine(AsText(l));
            // An id of 0 means that the text after % names no variable; assignment reports that
            // later. Other ids are the variable's slot and index assigned_ directly.
            if (d.kind == DecodedLine::Kind::kAssignment && d.id != 0) {
                assigned_[d.id] = true;
                assignments_.push_back({d.id, i});
            }
        }
    }

    void checkLine(int i) {
        const std::u32string& full = raw_[static_cast<std::size_t>(i)];
        if (full.size() > static_cast<std::size_t>(engine::kMaxText)) {
            add(i, engine::kMaxText, Severity::kWarning, 0,
                "the line is longer than 255 characters; the rest is ignored: split it in two");
        }
        if (isComment(i)) return;
        const std::u32string_view l = line(i);
        const DecodedLine d = engine::DecodeLine(AsText(l));
        switch (d.kind) {
            case DecodedLine::Kind::kInvalid:
                unknownCommand(i, l);
                return;
            case DecodedLine::Kind::kAssignment:
                assignment(i, l, d);
                return;
            case DecodedLine::Kind::kCommand:
                command(i, l, static_cast<Command>(d.id), d.scanPos - 1);
                return;
            default:
                return;
        }
    }

    // The command word as written: from the first non-blank character to the next blank.
    static std::pair<int, int> WordAt(std::u32string_view l) {
        int start = 0;
        while (start < static_cast<int>(l.size()) &&
               l[static_cast<std::size_t>(start)] == engine::kBlank)
            ++start;
        int end = start;
        while (end < static_cast<int>(l.size()) &&
               l[static_cast<std::size_t>(end)] != engine::kBlank)
            ++end;
        return {start, end};
    }

    void unknownCommand(int i, std::u32string_view l) {
        const auto [start, end] = WordAt(l);
        const std::u32string word =
            Upper(l.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        // WordAt stops only at a blank, so INFO, a tab and some text can come as one word. With
        // INFO in the first column the tab is at index 4: the text before it is looked up, and the
        // finding points at the tab, column 5.
        const std::size_t tab = word.find(U'\t');
        if (tab != std::u32string::npos) {
            Command c;
            const std::u32string before = word.substr(0, tab);
            std::string message =
                "the command word holds a tab: separate the parameters with a blank";
            std::string topic;
            if (engine::LookupCommand(before, c)) {
                message += " (" + Utf8(before) + ", then a blank)";
                topic = "key_" + std::string(engine::CommandName(c));
            }
            add(i, start + static_cast<int>(tab), Severity::kError, 1, message, topic);
            return;
        }
        if (word[0] == U':') {
            add(i, start, Severity::kError, 1,
                "a label starts in the first column: remove the blanks before ':'");
            return;
        }
        const std::string written = Utf8(word);
        const std::string nearest = NearestName(written, CommandNames());
        if (!nearest.empty()) {
            add(i, start, Severity::kError, 1,
                "unknown command " + written + "; did you mean " + nearest + "?", "key_" + nearest);
        } else {
            add(i, start, Severity::kError, 1, "unknown command " + written, "cmdref");
        }
    }

    void assignment(int i, std::u32string_view l, const DecodedLine& d) {
        const auto [start, end] = WordAt(l);
        if (d.id == 0) {
            add(i, start, Severity::kError, 5,
                "'" + Utf8(l.substr(static_cast<std::size_t>(start), 2)) +
                    "' is no variable: assign to %1..%9 or %A..%Z");
            return;
        }
        std::size_t p = static_cast<std::size_t>(d.scanPos - 1);
        while (p + 1 < l.size() && l[p] == engine::kBlank)
            ++p;
        if (p >= l.size() || l[p] != U'=') {
            const std::u32string word(
                l.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
            // Two causes get different advice. In %A=5 the sign is glued to the variable: eq is 2,
            // var is %A, value is 5, and the message shows %A = 5 with the column on the sign.
            // Without '=' in the word, the message shows only its first two characters and a
            // pattern to follow.
            const std::size_t eq = word.find(U'=');
            if (eq != std::u32string::npos) {
                const std::u32string var = word.substr(0, eq);
                const std::u32string value = word.substr(eq + 1);
                add(i, start + static_cast<int>(eq), Severity::kError, 6,
                    "write a blank between the variable and '=': " + Utf8(var) + " = " +
                        Utf8(value),
                    "Error_Messages");
            } else {
                add(i, static_cast<int>(std::min(p, l.size())), Severity::kError, 6,
                    "an assignment needs '=' after the variable: " +
                        Utf8(word.substr(0, std::min<std::size_t>(word.size(), 2))) + " = text",
                    "Error_Messages");
            }
            return;
        }
        // One parameter is read from the right side: in %A = x,%B the %B is scanned over but not
        // noted as a read.
        scanParams(i, l, static_cast<int>(p) + 1, 1);
    }

    void command(int i, std::u32string_view l, Command c, int pos) {
        const int read = engine::ParametersRead(c);
        if (read == engine::kReadsNothing) return;
        const std::vector<Param> params = scanParams(i, l, pos, read);
        if (c != Command::kInfo && c != Command::kWarn) unread(i, c, params, read);
        switch (c) {
            case Command::kIf:
            case Command::kUntil:
                if (!params.empty()) comparison(i, l, c, params[0]);
                break;
            case Command::kInfo:
            case Command::kWarn:
                if (params.size() > 1) {
                    const std::string name(engine::CommandName(c));
                    add(i, params[1].start - 1, Severity::kWarning, 0,
                        name +
                            " shows only its first parameter; put the whole text in quotes to keep "
                            "the comma",
                        "key_" + name);
                }
                break;
            case Command::kGoto:
            case Command::kGosub:
                if (!params.empty()) jump(i, l, c, params[0]);
                break;
            case Command::kWait:
                wait(i, l, params);
                break;
            case Command::kWindow:
                createDialog(i, l, params);
                break;
            default:
                break;
        }
    }

    // Parameters written after the ones a command reads, which no run evaluates.
    void unread(int i, Command c, const std::vector<Param>& params, int read) {
        if (read < 0) return;
        for (std::size_t k = static_cast<std::size_t>(read); k < params.size(); ++k) {
            // An empty parameter, as after a comma that ends the line, is passed over. The first
            // one with text is reported and ends the search, since one finding covers the rest of
            // the line.
            if (params[k].end == params[k].start) continue;
            const std::string name(engine::CommandName(c));
            const std::string reads =
                read == 0   ? " reads no parameters"
                : read == 1 ? " reads only its first parameter"
                            : " reads only its first " + std::to_string(read) + " parameters";
            add(i, params[k].start, Severity::kWarning, 0,
                name + reads + "; the rest of the line is never evaluated", "key_" + name);
            return;
        }
    }

    // GetParam over the line as written, from pos (0-based): the parameters, with every "@" call
    // and "%" variable of the first `read` of them looked at (-1: all of them).
    std::vector<Param> scanParams(int i, std::u32string_view l, int pos, int read) {
        std::vector<Param> params;
        const int len = static_cast<int>(l.size());
        int p = pos;
        // One turn per parameter. From index 0, the line a, %B, gives three: 0 to 1, 3 to 5, and
        // an empty one at 6 for the comma that ends the line.
        while (true) {
            while (p < len && l[static_cast<std::size_t>(p)] == engine::kBlank)
                ++p;
            if (p >= len) break;
            Param param;
            param.start = p;
            // Parameters beyond the count are still scanned, because unread needs their bounds;
            // only the findings and the noted reads are left out for them.
            const bool evaluated = read < 0 || static_cast<int>(params.size()) < read;
            while (p < len && l[static_cast<std::size_t>(p)] != U',') {
                const char32_t ch = l[static_cast<std::size_t>(p)];
                if (ch == U'"') {
                    // Everything up to the closing quote is passed over, so a comma, % or @ in
                    // quotes has no effect. Without a closing quote the parameter runs to the
                    // line's end.
                    param.quoted = true;
                    ++p;
                    while (p < len && l[static_cast<std::size_t>(p)] != U'"')
                        ++p;
                } else if (ch == U'%') {
                    if (variable(i, l, p, evaluated)) param.variable = true;
                } else if (ch == U'@') {
                    param.call = true;
                    // call returns the index of its closing parenthesis, or the line's length, and
                    // the ++p below steps past it. Commas between arguments therefore do not split
                    // the parameter, and p may end one past len, which the min below cuts back.
                    p = call(i, l, p, evaluated);
                }
                ++p;
            }
            param.end = std::min(p, len);
            params.push_back(param);
            if (p >= len) break;
            ++p;  // the comma
            if (p >= len) {
                params.push_back({p, p});
                break;
            }
        }
        return params;
    }

    // A "%" at p: whether it names a variable, noting the read and a letter inside a word.
    bool variable(int i, std::u32string_view l, int p, bool evaluated) {
        if (p + 1 >= static_cast<int>(l.size())) return false;
        const char32_t v = l[static_cast<std::size_t>(p + 1)];
        const int slot = engine::VarSlot(v);
        if (slot == 0) return false;
        // The parameter still gets its variable mark, but nothing is noted, so text that the
        // command does not evaluate cannot lead to a warning about an unset variable.
        if (!evaluated) return true;
        const bool lower = v >= U'a' && v <= U'z';
        const bool afterWord = p > 0 && IsAlnum(l[static_cast<std::size_t>(p - 1)]);
        const bool beforeWord =
            p + 2 < static_cast<int>(l.size()) && IsAlnum(l[static_cast<std::size_t>(p + 2)]);
        // A small letter against other letters or digits may well be meant as text, as in 100%of,
        // which is reported as holding the variable %O. It is not noted as a read, so the unset
        // report adds no second finding for it. A capital, as in Item%A, counts as a plain read.
        if (lower && (afterWord || beforeWord)) {
            int a = p;
            while (a > 0 && IsAlnum(l[static_cast<std::size_t>(a - 1)]))
                --a;
            int b = p + 2;
            while (b < static_cast<int>(l.size()) && IsAlnum(l[static_cast<std::size_t>(b)]))
                ++b;
            std::string message = "'";
            message += '%';
            message += static_cast<char>(v);
            message +=
                "' in '" +
                Utf8(l.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a))) +
                "' is the variable " + VariableName(v) +
                "; put the text in quotes if you meant a percent sign";
            add(i, p, Severity::kWarning, 0, message);
            return true;
        }
        // Slots from 10 are %A to %Z, and slot minus 10 is the letter's distance from A. %1 to %9
        // are not noted, so neither variable report mentions them.
        if (slot >= 10) {
            if (firstRead_.count(slot) == 0) firstRead_[slot] = {i, p};
            reads_.push_back({slot, i, p});
        }
        return true;
    }

    // The "@" call at p, as the function evaluator reads it; returns where it ends (its ")" or
    // the line's last character).
    int call(int i, std::u32string_view l, int at, bool evaluated) {
        const int len = static_cast<int>(l.size());
        // The search starts two places on, so the character right after @ is taken as part of the
        // name whatever it is.
        int p = at + 2;
        while (p < len && l[static_cast<std::size_t>(p)] != U'(')
            ++p;
        const bool inWord = at > 0 && IsAlnum(l[static_cast<std::size_t>(at - 1)]);
        // An opening parenthesis as the last character counts as none. The error is added only for
        // evaluated text, but len is returned either way, so nothing after the @ is scanned.
        if (p >= len - 1) {
            if (evaluated) {
                if (inWord) {
                    add(i, at, Severity::kError, 8,
                        "'@' in '" + Utf8(WordAround(l, at)) +
                            "' starts a function call; put the text in quotes",
                        "Error_Messages");
                } else {
                    add(i, at, Severity::kError, 8,
                        "'@' starts a function call and no '(' follows: write the call as "
                        "@NAME(...), "
                        "or put the text in quotes",
                        "Error_Messages");
                }
            }
            return len;
        }
        const std::u32string name =
            Upper(l.substr(static_cast<std::size_t>(at + 1), static_cast<std::size_t>(p - at - 1)));
        int number = 0;
        const bool known = functions::LookupFunction(name, number);
        // An unknown name does not end the scan: the arguments are still walked below, so that the
        // end of the call is found and nested calls and variables get checked.
        if (evaluated) {
            if (!known) {
                const std::string written = Utf8(name);
                if (inWord) {
                    add(i, at, Severity::kError, 7,
                        "'@' in '" + Utf8(WordAround(l, at)) + "' starts a call of @" + written +
                            ", which is no function; put the text in quotes",
                        "funcref");
                } else {
                    const std::string nearest = NearestName(written, FunctionNames());
                    if (!nearest.empty()) {
                        add(i, at, Severity::kError, 7,
                            "unknown function @" + written + "; did you mean @" + nearest + "?",
                            "fn_" + nearest);
                    } else {
                        add(i, at, Severity::kError, 7, "unknown function @" + written, "funcref");
                    }
                }
            }
        }
        // The arguments: each ends at the first "," or ")" outside quotes and nested calls.
        int written = 0;
        while (true) {
            // The count rises before each argument is read. For @SUCC(1,2,3), with one argument
            // allowed, it is 2 at the first comma, and testing for equality keeps the second comma
            // from adding another finding.
            if (++written == functions::kFunctionArguments[number] + 1 && known && evaluated)
                tooManyArguments(i, l, name, number, p);
            ++p;  // past "(" or ","
            while (p < len && l[static_cast<std::size_t>(p)] == engine::kBlank)
                ++p;
            while (p < len && l[static_cast<std::size_t>(p)] != U',' &&
                   l[static_cast<std::size_t>(p)] != U')') {
                const char32_t ch = l[static_cast<std::size_t>(p)];
                if (ch == U'"') {
                    ++p;
                    while (p < len - 1 && l[static_cast<std::size_t>(p)] != U'"')
                        ++p;
                } else if (ch == U'%') {
                    variable(i, l, p, evaluated);
                } else if (ch == U'@') {
                    p = call(i, l, p, evaluated);
                }
                ++p;
            }
            if (p >= len) {
                if (evaluated && known) {
                    const std::string fn(functions::FunctionName(number));
                    add(i, at, Severity::kWarning, 0,
                        "the call @" + Utf8(name) +
                            "( is not closed: its last argument runs to the end "
                            "of the line; add ')'",
                        "fn_" + fn);
                }
                return len;
            }
            if (l[static_cast<std::size_t>(p)] == U')') return p;
        }
    }

    // @SUCC(1,2): the handler reads its arguments and the call ends there; the comma after the
    // last one goes with it and the rest ("2)") stays in the line as text.
    void tooManyArguments(int i, std::u32string_view l, std::u32string_view name, int number,
                          int comma) {
        const int args = functions::kFunctionArguments[number];
        const std::string fn(functions::FunctionName(number));
        // Looks for the parenthesis that closes the call, counting inner pairs so that a nested
        // call in the rest does not end it early. In @SUCC(1,2) from index 0 the comma is at 7 and
        // end stops at 9.
        int end = comma + 1;
        int depth = 0;
        while (end < static_cast<int>(l.size()) &&
               (depth > 0 || l[static_cast<std::size_t>(end)] != U')')) {
            if (l[static_cast<std::size_t>(end)] == U'(') ++depth;
            if (l[static_cast<std::size_t>(end)] == U')') --depth;
            ++end;
        }
        const std::string rest = Utf8(
            l.substr(static_cast<std::size_t>(comma + 1), static_cast<std::size_t>(end - comma)));
        // Built piece by piece: GCC 12 sees a false overlap in "@" + a temporary string.
        std::string message(1, '@');
        message += Utf8(name);
        message += " takes " + std::to_string(args) + (args == 1 ? " argument" : " arguments");
        message += "; the rest, '" + rest + "', is not read and stays in the line as text";
        add(i, comma, Severity::kWarning, 0, std::move(message), "fn_" + fn);
    }

    static std::u32string WordAround(std::u32string_view l, int p) {
        int a = p;
        while (a > 0 && l[static_cast<std::size_t>(a - 1)] != engine::kBlank &&
               l[static_cast<std::size_t>(a - 1)] != U',')
            --a;
        int b = p;
        while (b < static_cast<int>(l.size()) && l[static_cast<std::size_t>(b)] != engine::kBlank &&
               l[static_cast<std::size_t>(b)] != U',')
            ++b;
        return std::u32string(
            l.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
    }

    // IF %A = 5: text outside every call and quote with a comparison sign in it.
    void comparison(int i, std::u32string_view l, Command c, const Param& param) {
        // Depth goes up at an @ and down at a closing parenthesis, so signs inside a call's
        // arguments are passed over, and quoted signs as well. The first sign that matches an
        // operator below is reported and ends the search.
        int depth = 0;
        bool quoted = false;
        for (int p = param.start; p < param.end; ++p) {
            const char32_t ch = l[static_cast<std::size_t>(p)];
            if (ch == U'"') quoted = !quoted;
            if (quoted) continue;
            if (ch == U'@') ++depth;
            if (ch == U')' && depth > 0) --depth;
            if (depth > 0 || (ch != U'=' && ch != U'<' && ch != U'>' && ch != U'!')) continue;
            int q = p;
            while (q < param.end && (l[static_cast<std::size_t>(q)] == U'=' ||
                                     l[static_cast<std::size_t>(q)] == U'<' ||
                                     l[static_cast<std::size_t>(q)] == U'>' ||
                                     l[static_cast<std::size_t>(q)] == U'!'))
                ++q;
            const std::u32string sign(
                l.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(q - p)));
            const std::string left = Utf8(engine::TrimBlanks(l.substr(
                static_cast<std::size_t>(param.start), static_cast<std::size_t>(p - param.start))));
            const std::string right = Utf8(engine::TrimBlanks(
                l.substr(static_cast<std::size_t>(q), static_cast<std::size_t>(param.end - q))));
            std::string instead;
            if (sign == U"=" || sign == U"==") {
                instead = "@EQUAL(" + left + "," + right + ")";
            } else if (sign == U"<>" || sign == U"!=") {
                instead = "@NOT(@EQUAL(" + left + "," + right + "))";
            } else if (sign == U">") {
                // The remaining orders come from @GREATER by swapping its arguments, negating it,
                // or both. IF %A >= 5 leads to @NOT(@GREATER(5,%A)), since %A is at least 5
                // exactly when 5 is not greater than %A.
                instead = "@GREATER(" + left + "," + right + ")";
            } else if (sign == U"<") {
                instead = "@GREATER(" + right + "," + left + ")";
            } else if (sign == U">=") {
                instead = "@NOT(@GREATER(" + right + "," + left + "))";
            } else if (sign == U"<=") {
                instead = "@NOT(@GREATER(" + left + "," + right + "))";
            } else {
                continue;
            }
            const std::string name(engine::CommandName(c));
            add(i, p, Severity::kWarning, 0,
                name + " is true for any non-empty text; compare with " + instead,
                c == Command::kIf ? "key_IF" : "key_UNTIL");
            return;
        }
    }

    // True when the parameter is plain text, so that its value can be judged from the line without
    // a run. An empty parameter counts as constant too.
    static bool Constant(const Param& p) { return !p.variable && !p.call && !p.quoted; }

    void jump(int i, std::u32string_view l, Command c, const Param& param) {
        if (!Constant(param)) return;
        const std::u32string label =
            Upper(engine::TrimBlanks(l.substr(static_cast<std::size_t>(param.start),
                                              static_cast<std::size_t>(param.end - param.start))));
        if (labels_.count(label) != 0) return;
        std::string message = "the label :" + Utf8(label) + " does not exist";
        // No name matched exactly, but one may differ by blanks around it. A colon, a blank and
        // END1 store a name that begins with a blank, so GOTO END1 misses it and the message
        // points to that line.
        for (const auto& [name, at] : labels_) {
            if (engine::TrimBlanks(name) == label) {
                message += "; the label on line " + std::to_string(at + 1) +
                           " has blanks in its name: ':" + Utf8(name) + "'";
                break;
            }
        }
        add(i, param.start, Severity::kError, 12, message,
            c == Command::kGoto ? "key_GOTO" : "key_GOSUB");
    }

    void wait(int i, std::u32string_view l, const std::vector<Param>& params) {
        if (params.empty()) return;
        for (const Param& param : params) {
            if (!Constant(param)) continue;
            const std::u32string text(
                engine::TrimBlanks(l.substr(static_cast<std::size_t>(param.start),
                                            static_cast<std::size_t>(param.end - param.start))));
            if (text.empty()) continue;
            if (engine::KeywordLookup(Upper(text), "EVENT") == 1) continue;
            std::int32_t n = 0;
            // Both bounds are valid: 1 and 60 pass, while 0, 61 and text that does not parse as an
            // integer go on to the warning.
            if (engine::ParseIntegerText(text, n) && n >= 1 && n <= 60) continue;
            add(i, param.start, Severity::kWarning, 0,
                "WAIT takes whole seconds from 1 to 60; '" + Utf8(text) +
                    "' waits one second (wait longer with a loop of WAIT 60)",
                "key_WAIT");
        }
        if (i == static_cast<int>(raw_.size()) - 1) {
            add(i, WordAt(l).first, Severity::kWarning, 0,
                "WAIT on the last line does not wait: the run ends after its last line; add a line "
                "after it (a REM will do)",
                "key_WAIT");
        }
    }

    // WINDOW CREATEDLG reads the lines that a "-" parameter continues it onto.
    void createDialog(int i, std::u32string_view l, const std::vector<Param>& params) {
        if (params.empty() || !Constant(params[0])) return;
        const std::u32string sub = Upper(engine::TrimBlanks(
            l.substr(static_cast<std::size_t>(params[0].start),
                     static_cast<std::size_t>(params[0].end - params[0].start))));
        // The comparison with 48 below is the 1-based place where CREATEDLG starts in this string.
        // Neighbours share letters, as CLOSE and SEND do in CLOSEND, so a change to the words in
        // front of it moves that number.
        constexpr std::string_view kSubCommands =
            "ACTIVATEMAXIMIZEICONIZENORMALPOSITIONTOPCLOSENDCREATEDLGHIDEPRESSETTEXT";
        if (sub.empty() || engine::KeywordLookup(sub, kSubCommands) != 48) return;
        int at = i;
        const std::vector<Param>* current = &params;
        std::vector<Param> next;
        while (true) {
            bool continues = false;
            // A parameter that begins with '-' continues the dialog on the next line. An empty
            // parameter ends the search, so a '-' behind it does not count.
            for (const Param& p : *current) {
                if (p.end > p.start && line(at)[static_cast<std::size_t>(p.start)] == U'-') {
                    continues = true;
                    break;
                }
                if (p.end == p.start) break;
            }
            if (!continues || at + 1 >= static_cast<int>(raw_.size())) return;
            ++at;
            // Marking the line makes run, checkStructure and successors pass over it. It is
            // scanned from index 0 with all its parameters evaluated, so its variables count as
            // reads and its calls are checked.
            continuation_.insert({at, true});
            next = scanParams(at, line(at), 0, -1);
            current = &next;
        }
    }

    // IF, ELSE and END as the skip of a false IF classifies them; REPEAT and UNTIL by their count.
    void checkStructure() {
        // Two separate stacks of open lines, so an IF block and a loop that cross each other give
        // no finding.
        std::vector<int> ifs;
        std::vector<int> repeats;
        for (int i = 0; i < static_cast<int>(raw_.size()); ++i) {
            if (isComment(i) || continuation_.count(i) != 0) continue;
            const std::u32string_view l = line(i);
            const DecodedLine d = engine::DecodeLine(AsText(l));
            if (d.kind != DecodedLine::Kind::kCommand) continue;
            const auto c = static_cast<Command>(d.id);
            const int column = WordAt(l).first;
            if (c == Command::kIf) {
                ifs.push_back(i);
            } else if (c == Command::kElse || c == Command::kEnd) {
                if (ifs.empty()) {
                    add(i, column, Severity::kWarning, 0,
                        std::string(c == Command::kElse ? "ELSE" : "END") +
                            " without IF: no IF above is open",
                        "key_IF");
                } else if (c == Command::kEnd) {
                    ifs.pop_back();
                }
            } else if (c == Command::kRepeat) {
                repeats.push_back(i);
            } else if (c == Command::kUntil) {
                if (repeats.empty()) {
                    add(i, column, Severity::kError, 15, "UNTIL without REPEAT: no loop is open",
                        "key_UNTIL");
                } else {
                    repeats.pop_back();
                }
            }
        }
        for (int i : ifs)
            add(i, WordAt(line(i)).first, Severity::kWarning, 0,
                "IF without END: the block is never closed; add END", "key_IF");
        for (int i : repeats)
            add(i, WordAt(line(i)).first, Severity::kWarning, 0,
                "REPEAT without UNTIL: the loop is never closed; add UNTIL", "key_REPEAT");
    }

    void reportUnsetVariables() {
        for (const auto& [slot, where] : firstRead_) {
            // One assignment anywhere in the script is enough to be left out here. Whether it can
            // come before the read is the question of reportVariablesReadBeforeSet.
            if (assigned_[static_cast<std::size_t>(slot)]) continue;
            const char32_t name = U'A' + static_cast<char32_t>(slot - 10);
            add(where.first, where.second, Severity::kWarning, 0,
                VariableName(name) + " is read but no line sets it: it is always empty",
                "Error_Messages");
        }
    }

    // The lines a run can go on to after line i, counting every way a line can be left: the
    // next line (always: a skipped IF block or a jump only takes paths away), the label of a
    // GOTO or GOSUB, the line after every GOSUB from an EXIT, the REPEAT from its UNTIL. False
    // when a jump's label is computed: then any line may follow any.
    bool successors(std::vector<std::vector<int>>& next) const {
        const int n = static_cast<int>(raw_.size());
        // next[i] lists the lines that may follow line i. A path too many only hides a finding,
        // while a missing one could make a variable look unset where it is not.
        next.assign(static_cast<std::size_t>(n), {});
        std::vector<int> gosubs, exits, repeats;
        for (int i = 0; i < n; ++i) {
            if (i + 1 < n) next[static_cast<std::size_t>(i)].push_back(i + 1);
            if (isComment(i) || continuation_.count(i) != 0) continue;
            const std::u32string_view l = line(i);
            const DecodedLine d = engine::DecodeLine(AsText(l));
            if (d.kind != DecodedLine::Kind::kCommand) continue;
            const auto c = static_cast<Command>(d.id);
            if (c == Command::kGoto || c == Command::kGosub) {
                const int start = d.scanPos - 1;
                std::u32string_view target = l.substr(std::min<std::size_t>(start, l.size()));
                const std::size_t comma = target.find(U',');
                if (comma != std::u32string_view::npos) target = target.substr(0, comma);
                const std::u32string label = Upper(engine::TrimBlanks(target));
                // A quoted label counts as computed too, and one such jump gives up the whole
                // search, because its target could be any label.
                if (label.find_first_of(U"%@\"") != std::u32string::npos) return false;
                const auto it = labels_.find(label);
                if (it != labels_.end()) next[static_cast<std::size_t>(i)].push_back(it->second);
                if (c == Command::kGosub) gosubs.push_back(i);
            } else if (c == Command::kExit) {
                exits.push_back(i);
            } else if (c == Command::kRepeat) {
                repeats.push_back(i);
            } else if (c == Command::kUntil && !repeats.empty()) {
                // Pairs the UNTIL with the nearest open REPEAT above, so that lines early in the
                // loop can follow lines further down in it.
                next[static_cast<std::size_t>(i)].push_back(repeats.back());
                repeats.pop_back();
            }
        }
        // Which GOSUB an EXIT returns to is not known here, so each EXIT leads to the line after
        // each GOSUB. With GOSUBs on indexes 2 and 5, an EXIT gets 3 and 6 added. A GOSUB on the
        // last line has no line to return to.
        for (int e : exits)
            for (int g : gosubs)
                if (g + 1 < n) next[static_cast<std::size_t>(e)].push_back(g + 1);
        return true;
    }

    // %A read on a line that no run reaches after a line that sets %A: it is empty there. Only
    // the first such read of each variable is reported.
    void reportVariablesReadBeforeSet() {
        if (reads_.empty() || assignments_.empty()) return;
        std::vector<std::vector<int>> next;
        if (!successors(next)) return;
        const std::size_t n = raw_.size();
        std::array<bool, engine::kVarCount + 1> reported{};
        std::unordered_map<int, std::vector<bool>> reached;  // by slot: lines after a setting
        for (const Read& r : reads_) {
            if (reported[static_cast<std::size_t>(r.slot)] ||
                !assigned_[static_cast<std::size_t>(r.slot)])
                continue;
            auto [it, fresh] = reached.try_emplace(r.slot);
            std::vector<bool>& after = it->second;
            // Walks forward from all settings of the variable at once. A line is marked before it
            // is queued, so the walk ends even when the script loops. The setting line itself is
            // marked only if a path comes back to it: in a single %A = @SUCC(%A) outside any loop,
            // the %A on the right is read before it is set.
            if (fresh) {
                after.assign(n, false);
                std::vector<int> todo;
                for (const auto& [slot, at] : assignments_)
                    if (slot == r.slot) todo.push_back(at);
                while (!todo.empty()) {
                    const int at = todo.back();
                    todo.pop_back();
                    for (int to : next[static_cast<std::size_t>(at)]) {
                        if (after[static_cast<std::size_t>(to)]) continue;
                        after[static_cast<std::size_t>(to)] = true;
                        todo.push_back(to);
                    }
                }
            }
            if (after[static_cast<std::size_t>(r.line)]) continue;
            reported[static_cast<std::size_t>(r.slot)] = true;
            int first = static_cast<int>(n);
            for (const auto& [slot, at] : assignments_)
                if (slot == r.slot) first = std::min(first, at);
            const char32_t name = U'A' + static_cast<char32_t>(r.slot - 10);
            add(r.line, r.column, Severity::kWarning, 0,
                VariableName(name) +
                    " is read before any line sets it, so it is empty here (line " +
                    std::to_string(first + 1) + " is the first to set it)",
                "Error_Messages");
        }
    }

    struct Read {
        int slot;
        int line;
        int column;
    };

    const std::vector<std::u32string>& raw_;
    std::vector<Diagnostic> out_;
    // From the name in capitals, without its colon, to the 0-based line that first defines it.
    std::unordered_map<std::u32string, int> labels_;
    // Indexed by slot, where 0 stands for no variable and is not set.
    std::array<bool, engine::kVarCount + 1> assigned_{};
    // From a slot to the line and column of its first evaluated read, the place
    // reportUnsetVariables points at.
    std::unordered_map<int, std::pair<int, int>> firstRead_;
    std::vector<Read> reads_;                       // every evaluated read of %A..%Z, in order
    std::vector<std::pair<int, int>> assignments_;  // (slot, line) of every assignment
    // Used as a set: a line is in it or not, and the value is not looked at.
    std::unordered_map<int, bool> continuation_;
};

}  // namespace

std::vector<std::u32string> SplitLines(std::u32string_view text) {
    std::vector<std::u32string> lines;
    engine::ForEachLine(text, [&lines](std::u32string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<Diagnostic> CheckScript(const std::vector<std::u32string>& lines) {
    // The Checker lives only for this expression, so the reference it keeps to lines stays valid
    // throughout.
    return Checker(lines).run();
}

std::string FormatDiagnostic(std::string_view file, const Diagnostic& d) {
    std::string s(file);
    s += ':' + std::to_string(d.line) + ':' + std::to_string(d.column) + ": ";
    s += d.severity == Severity::kError ? "error: " : "warning: ";
    s += d.message;
    return s;
}

}  // namespace brenvik::check
