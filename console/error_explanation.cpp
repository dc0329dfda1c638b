/*
 * Turns the check's finding about a failed line into at most two lines of text, the caret and the
 * hint, either of which may be left out.
 */
#include "console/error_explanation.h"

#include "check/error_hint.h"
#include "engine/text.h"
#include "engine/text_codec.h"

namespace brenvik::console {

std::string ExplainFailedLine(const std::vector<std::u32string>& lines,
                              const engine::ErrorReport& report, int code) {
    const int number = report.lineNumber;
    // Report numbers start at 1, so 0 or a number past the script gives an empty text.
    if (number < 1 || number > static_cast<int>(lines.size())) return {};
    const check::ErrorHint h = check::ExplainError(lines, number - 1, code);
    std::string text;
    const std::u32string& line = lines[static_cast<std::size_t>(number - 1)];
    const std::size_t lead = line.size() - engine::SkipBlanks(line).size();
    const std::u32string shownChars = engine::DecodeExternal(report.command);
    // Columns count from 1 in the unstripped line. With column 7 and four leading blanks the
    // difference is 3: two fillers, then the caret under the third shown character.
    if (h.column > 0 && static_cast<std::size_t>(h.column) > lead &&
        static_cast<std::size_t>(h.column) - lead <= shownChars.size() + 1) {
        // Under the shown line: blanks, or the line's own tabs, up to the column.
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(h.column) - lead; ++i)
            text += i < shownChars.size() && shownChars[i] == U'\t' ? '\t' : ' ';
        text += "^\n";
    }
    if (!h.hint.empty()) {
        text += "hint: " + h.hint;
        if (!h.topic.empty()) text += " (help: " + h.topic + ")";
        text += '\n';
    }
    return text;
}

}  // namespace brenvik::console
