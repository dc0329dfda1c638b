// Every @ function of the language by its name and number: the rows of catalogue.def.
#pragma once

#include <iterator>
#include <string_view>

namespace brenvik::functions {

// The names in full, in the order of the rows: a function's number is its place here.
inline constexpr std::string_view kFunctionNames[] = {
#define NAMES(text)
#define FUNCTION(name, handler, kind, args) name,
#define INSTALLED(name, args) name,
#include "functions/catalogue.def"
#undef INSTALLED
#undef FUNCTION
#undef NAMES
};

inline constexpr int kFunctionCount = static_cast<int>(std::size(kFunctionNames));

// How many arguments each function reads, in the order of the rows.
inline constexpr int kFunctionArguments[] = {
#define NAMES(text)
#define FUNCTION(name, handler, kind, args) args,
#define INSTALLED(name, args) args,
#include "functions/catalogue.def"
#undef INSTALLED
#undef FUNCTION
#undef NAMES
};
static_assert(std::size(kFunctionArguments) == std::size(kFunctionNames));

// The number of the function named name in full ("COUNT"), for a layer that installs its
// handler: a name that is not in the catalogue does not compile.
consteval int FunctionNumber(std::string_view name) {
    for (int i = 0; i < kFunctionCount; ++i) {
        if (kFunctionNames[i] == name) return i;
    }
    throw "no @ function has this name";
}

// The function a name selects, or false: the upper-cased name's first character picks one of
// eight packed name texts, and the position of its first occurrence in it the function. The
// name is compared without regard to the case of a..z.
bool LookupFunction(std::u32string_view name, int& number);

// The function's name as scripts write it, without the "@" ("SUBSTR"); empty for a number that
// names none.
std::string_view FunctionName(int number);

}  // namespace brenvik::functions
