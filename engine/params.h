// Reading a command's parameters from the line being executed.
//
// A parameter is the text up to the next comma outside quotes, with blanks at both ends removed.
// Variables (%X) and @ calls are replaced in the line itself before the scan goes on, so that text
// they insert is never scanned again. A parameter with a quoted stretch loses every double quote.
#pragma once

#include "engine/text.h"

namespace brenvik::engine {

class Engine;

// The next parameter; leaves scanPos past it and past the comma that ends it. After the last
// parameter it returns the empty text.
Text GetParam(Engine& e);

// The same, written into out, which is touched only once the line has been scanned.
void GetParam(Engine& e, Text& out);

// Whether a parameter that the command needs is there: an empty one sets error 2 (over any error
// its calls left) and gives false. Commands that keep an earlier error look at it first.
bool RequireParam(Engine& e, std::u32string_view param);

// With scanPos on a "%": replaces a variable by its text and leaves scanPos so that the next
// advance lands on the first character after it. Any other "%" stays.
void SubstituteVariable(Engine& e);

// Hands the @ at scanPos to the function evaluator (error 7 when none is installed).
void EvaluateCall(Engine& e);

}  // namespace brenvik::engine
