#include "functions/evaluator.h"

#include <algorithm>
#include <string_view>

#include "engine/decoded_lines.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "functions/param_plan.h"
#include "functions/plain_evaluator.h"

namespace brenvik::functions {
namespace {

using engine::LineScan;

// Replaces the call from position start through scanPos (both 1-based) by result, moving the
// rest of the line at most once. Whatever would pass the 255th character is lost, first of the
// text after the call, then of the result.
void Substitute(LineScan& s, int start, std::u32string_view result) {
    const int from = start - 1;
    const int callLength = std::max(0, std::min(s.scanPos, s.length()) - from);
    const int resultLength = static_cast<int>(result.size());
    const int common = std::min(callLength, resultLength);
    char32_t* line = s.lineText.data();
    for (int i = 0; i < common; ++i)
        line[from + i] = result[static_cast<std::size_t>(i)];
    if (resultLength < callLength) {
        s.lineText.erase(from + resultLength, callLength - resultLength);
    } else if (resultLength > callLength) {
        s.lineText.insert(from + callLength, result.substr(static_cast<std::size_t>(callLength)),
                          s.limit());
    }
    s.scanPos = start + resultLength - 1;
}

// An argument that is a variable and nothing else ("%X" directly followed by "," or ")"), with
// scanPos on the character before it: its text read straight from the slot, without trailing
// blanks, and scanPos left on the "," or ")". The line stays as it is; the text's length less two
// is added to unwritten, so that later edits cut the line where they would have with the text
// written in. Not taken (false) when writing it in would cut the line, or when it is shorter than
// the "%X" it replaces, since the line must then be able to hold more than 255 characters.
bool ReadBareVariable(Engine& e, std::u32string_view& value) {
    LineScan& s = e.scan;
    const int pos = s.scanPos + 1;
    if (pos + 2 > s.length()) return false;
    const char32_t* line = s.lineText.data();
    if (line[pos - 1] != U'%' || (line[pos + 1] != U',' && line[pos + 1] != U')')) return false;
    const int slot = engine::VarSlot(line[pos]);
    if (slot == 0 || !e.vars.isSet(slot)) return false;
    const Text& text = e.vars.get(slot);
    const int growth = text.size() - 2;
    if (growth < 0 || s.length() + growth > s.limit()) return false;
    s.unwritten += growth;
    s.scanPos = pos + 2;
    value = engine::TrimTrailingBlanks(text.view());
    return true;
}

// The handler of the call named name: from what the line being run kept of the call made at
// this point of its last run, when the names agree, else by looking the name up (and keeping
// what it selected for the next run).
FunctionFn FindHandler(Engine& e, std::u32string_view name) {
    LineScan& s = e.scan;
    engine::CallSite* site = nullptr;
    if (s.decoded != nullptr && s.callsMade < engine::DecodedLine::kCallSites) {
        site = &s.decoded->calls[s.callsMade++];
        if (site->matches(name.data(), static_cast<int>(name.size()))) {
            return site->handler;
        }
    }
    int number;
    if (!LookupFunction(name, number)) return nullptr;
    const FunctionFn fn = e.function(number);
    if (site != nullptr && fn != nullptr)
        site->keep(name.data(), static_cast<int>(name.size()), fn);
    return fn;
}

}  // namespace

void EvalFunction(Engine& e) {
    if (e.referenceScan) {
        PlainEvalFunction(e);
        return;
    }
    LineScan& s = e.scan;
    const int start = s.scanPos;
    const int length = s.length();
    // What the arguments leave unwritten vanishes with the call.
    const int unwritten = s.unwritten;
    const char32_t* line = s.lineText.data();
    // name -> "@" characters "(": the first "(" after the character that follows the "@".
    int pos = start + 2;
    while (pos < length && line[pos - 1] != U'(')
        ++pos;
    if (pos >= length) {
        e.state.errorCode = engine::kFunctionSyntax;
        s.scanPos = std::max(pos, length);
        return;
    }
    s.scanPos = pos;
    // The name runs from the character after the "@" up to the "(".
    const std::u32string_view name(line + start, static_cast<std::size_t>(pos - start - 1));
    FunctionFn fn = FindHandler(e, name);
    if (fn == nullptr) {
        // No argument is read: the call's name and "(" give way to the empty text.
        e.state.errorCode = engine::kInvalidFunction;
        Substitute(s, start, {});
        return;
    }
    const Text result = fn(e);
    s.unwritten = unwritten;
    Substitute(s, start, result.view());
}

Text ReadArg(Engine& e) {
    if (e.referenceScan) return PlainReadArg(e);
    if (e.scan.planFrame != nullptr) {
        Text arg;
        const std::u32string_view chars = PlanArg(e, arg);
        if (chars.data() == arg.data()) {
            arg.truncate(static_cast<int>(chars.size()));  // a call's result, read into arg
        } else {
            arg.assign(chars);
        }
        return arg;
    }
    std::u32string_view bare;
    if (ReadBareVariable(e, bare)) return Text(bare);
    LineScan& s = e.scan;
    Text arg;
    int pos = s.scanPos + 1;
    while (s.at(pos) == engine::kBlank && pos < s.length())
        ++pos;
    if (pos >= s.length() || s.at(pos) == U',' || s.at(pos) == U')') {
        s.scanPos = pos;
        return arg;
    }
    const int start = pos;
    bool quoted = false;
    // pos stays within the line at the top of each round; a substitution or a nested call edits
    // the line and leaves scanPos where the scan goes on.
    while (true) {
        const char32_t c = s.lineText[pos - 1];
        if (c == U'"') {
            quoted = true;
            do {
                ++pos;
            } while (pos < s.length() && s.lineText[pos - 1] != U'"');
        } else if (c == U'%') {
            s.scanPos = pos;
            engine::SubstituteVariable(e);
            pos = s.scanPos;
        } else if (c == U'@') {
            s.scanPos = pos;
            EvalFunction(e);
            pos = s.scanPos;
        }
        ++pos;
        if (pos > s.length()) break;
        const char32_t next = s.lineText[pos - 1];
        if (next == U',' || next == U')') break;
    }
    s.scanPos = pos;
    // The characters from start to the one before pos, as the edits left them (a cut line may
    // end before the scan does), without trailing blanks; a quoted argument then loses every
    // double quote.
    const int first = std::min(start, s.length() + 1);
    int last = std::min(pos - 1, s.length());
    while (last >= first && s.lineText[last - 1] == engine::kBlank)
        --last;
    if (last < first) return arg;
    const std::u32string_view chars = s.lineText.view().substr(
        static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    if (!quoted) {
        arg.assign(chars);
        return arg;
    }
    for (char32_t c : chars) {
        if (c != U'"') arg.push_back(c);
    }
    return arg;
}

std::u32string_view ReadArgView(Engine& e, Text& scratch) {
    if (e.scan.planFrame != nullptr) return PlanArg(e, scratch);
    std::u32string_view bare;
    if (!e.referenceScan && ReadBareVariable(e, bare)) return bare;
    scratch = ReadArg(e);
    return scratch.view();
}

std::int32_t ReadIntArg(Engine& e) {
    Text scratch;
    const std::int32_t v = engine::TextToInt(ReadArgView(e, scratch));
    e.state.okFlag = v != engine::kNotANumber;
    return v;
}

}  // namespace brenvik::functions
