// The @ function evaluator: a call "@NAME(arguments)" is replaced, in the line itself, by the text
// of its result before the command sees its parameter.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "engine/text.h"
#include "functions/catalogue.h"

namespace brenvik::functions {

using engine::Engine;
using engine::FunctionFn;
using engine::Text;

// Evaluates the call whose "@" stands at scan.scanPos and leaves scanPos on the last character of
// the inserted result (one before the call's place for an empty result). Errors 7 and 8.
void EvalFunction(Engine& e);

// The next argument of the call being evaluated: variables and nested calls replaced, cut to 255
// characters, trailing blanks removed, and every double quote removed from a quoted argument.
// Leaves scanPos on the "," or ")" that ended it, or beyond the line.
Text ReadArg(Engine& e);

// ReadArg without a copy where it can: the text of an argument that is a variable and nothing else
// is shown where it stands, in the variable's slot; any other argument is read into scratch. The
// view stays good while no variable is assigned (no function assigns one) and scratch is kept.
std::u32string_view ReadArgView(Engine& e, Text& scratch);

// ReadArg read as an integer text: 0 for the empty text, -32767 for a text that is not a number.
// okFlag tells whether the value is other than -32767.
std::int32_t ReadIntArg(Engine& e);

// The handler that this layer gives the function numbered number (its FUNCTION row in
// catalogue.def), or null for one that a higher layer installs (an INSTALLED row).
FunctionFn OwnHandler(int number);

// Whether the function numbered number is one of this layer's Pure rows of catalogue.def: its
// handler reads its arguments and sets nothing but okFlag and errorCode.
bool IsPure(int number);

}  // namespace brenvik::functions
