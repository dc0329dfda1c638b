// The @ function evaluator: a call "@NAME(arguments)" is replaced, in the line itself, by the text
// of its result before the command sees its parameter.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text.h"
#include "functions/catalogue.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::functions {

using engine::Engine;
using engine::Text;

// A function reads its arguments with ReadArg / ReadIntArg, in order, and returns its result.
using FunctionFn = Text (*)(Engine&);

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

// The handler of a function, or null while the function is not available.
FunctionFn HandlerFor(Function f);

// The handler of the functions layer itself, or null; HandlerFor starts from these.
FunctionFn BuiltinHandler(Function f);

// Makes fn the handler of f, for the functions whose logic lives in a higher layer (the lists,
// the windows, the script dialog). Called while installing, before any run.
void InstallHandler(Function f, FunctionFn fn);

}  // namespace brenvik::functions
