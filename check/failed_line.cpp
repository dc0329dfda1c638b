/*
 * Asks ExplainError about the failing line and turns its column, counted in the line as written,
 * into a caret that fits the line as the report shows it. A line number outside the script gives
 * an empty explanation, for which ExplanationLines returns an empty text.
 */
#include "check/failed_line.h"

#include "check/error_hint.h"
#include "engine/text.h"
#include "engine/text_codec.h"

namespace brenvik::check {

FailedLineExplanation ExplainFailedLine(const std::vector<std::u32string>& lines,
                                        const engine::ErrorReport& report, int code) {
    FailedLineExplanation out;
    const int number = report.lineNumber;
    if (number < 1 || number > static_cast<int>(lines.size())) return out;
    const ErrorHint h = ExplainError(lines, number - 1, code);
    const std::u32string& line = lines[static_cast<std::size_t>(number - 1)];
    const std::size_t lead = line.size() - engine::SkipBlanks(line).size();
    const std::u32string shownChars = engine::DecodeExternal(report.command);
    // Taking off the leading blanks gives the column in the shown line: column 5 behind two blanks
    // becomes 3, so two fill characters and then the caret. One place past the shown text is still
    // accepted.
    if (h.column > 0 && static_cast<std::size_t>(h.column) > lead &&
        static_cast<std::size_t>(h.column) - lead <= shownChars.size() + 1) {
        // Under the shown line: blanks, or the line's own tabs, up to the column.
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(h.column) - lead; ++i)
            out.caret += i < shownChars.size() && shownChars[i] == U'\t' ? '\t' : ' ';
        out.caret += '^';
    }
    if (!h.hint.empty()) {
        out.hint = h.hint;
        if (!h.topic.empty()) out.hint += " (help: " + h.topic + ")";
    }
    return out;
}

std::string ExplanationLines(const FailedLineExplanation& explanation) {
    std::string text;
    if (!explanation.caret.empty()) text += explanation.caret + '\n';
    if (!explanation.hint.empty()) text += "hint: " + explanation.hint + '\n';
    return text;
}

}  // namespace brenvik::check
