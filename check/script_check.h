// The check before a run: a script's likely mistakes, found without running it.
//
// Errors are what a run fails on when it reaches the line (an unknown command word or function,
// a call without "(", a jump to a label no line has, an assignment without the blank before "=")
// and blocks that do not close. Warnings are what is legal but almost never meant (a comparison
// sign in a condition, INFO with a second parameter, WAIT outside 1..60 or on the last line, a
// percent sign or "@" inside a word, a variable never set, a label defined twice, a line over
// 255 characters). Every line is read with the run loop's own decoder, keyword tables and
// function tables, so the check and a run agree on what a line is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/diagnostic.h"

namespace brenvik::check {

// The lines of a script file's characters as the run reads them: a line ends at CR LF, LF or
// CR, and a break at the very end starts no further line. Lines keep their full length.
std::vector<std::u32string> SplitLines(std::u32string_view text);

// Every finding, ordered by line and column.
std::vector<Diagnostic> CheckScript(const std::vector<std::u32string>& lines);

// "FILE:LINE:COLUMN: error|warning: MESSAGE".
std::string FormatDiagnostic(std::string_view file, const Diagnostic& d);

}  // namespace brenvik::check
