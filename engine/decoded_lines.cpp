/*
 * Splits a script line into its command word and the place where its parameters begin, then
 * classes the word as an assignment, a command or neither. DecodedLines holds one result per line;
 * sync empties the table when the script changes, and entries are filled again as lines are asked
 * for.
 */
#include "engine/decoded_lines.h"

#include "engine/run_loop.h"
#include "engine/script_source.h"
#include "engine/vars.h"

namespace brenvik::engine {

DecodedLine DecodeLine(const Text& line) {
    DecodedLine d;
    d.kind = DecodedLine::Kind::kSkip;
    d.runsWithoutText = true;
    const int length = line.size();
    if (length == 0 || line[0] == U':') return d;
    // Positions count from 1, so the character at pos is line[pos - 1]. "  IF x" gives start 3,
    // scanPos 5 and the word "IF".
    int pos = 1;
    while (line[pos - 1] == kBlank && pos < length)
        ++pos;
    if (pos == length) return d;
    d.runsWithoutText = false;
    const int start = pos;
    ++pos;
    while (pos <= length && line[pos - 1] != kBlank)
        ++pos;
    d.scanPos = static_cast<std::int16_t>(pos);
    Text word = line.substr(start - 1, pos - start);
    word.upper();
    if (word[0] == U'%') {
        d.kind = DecodedLine::Kind::kAssignment;
        d.id = static_cast<std::uint8_t>(word.size() >= 2 ? VarSlot(word[1]) : 0);
        d.oneParam = d.id != 0;
        return d;
    }
    Command command;
    if (LookupCommand(word.view(), command)) {
        d.kind = DecodedLine::Kind::kCommand;
        d.id = static_cast<std::uint8_t>(command);
        d.oneParam = command == Command::kIf || command == Command::kUntil;
    } else {
        d.kind = DecodedLine::Kind::kInvalid;
    }
    return d;
}

DecodedLine DecodeScriptLine(int i, const Text& line) {
    if (i == 0 && line.size() >= 2 && line[0] == U'#' && line[1] == U'!') {
        DecodedLine d;
        d.kind = DecodedLine::Kind::kSkip;
        return d;
    }
    return DecodeLine(line);
}

void DecodedLines::sync(const ScriptSource& source) {
    if (source_ == &source && revision_ == source.revision()) return;
    source_ = &source;
    revision_ = source.revision();
    // Every entry goes back to kUnknown, which makes get decode the line afresh.
    lines_.assign(static_cast<std::size_t>(source.lineCount()), DecodedLine{});
}

}  // namespace brenvik::engine
