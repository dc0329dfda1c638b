// Splitting a parameter text into the variables %1..%9.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brenvik::engine {

class Engine;

// Unsets all 35 variables, empties the list slots and fills %1..%9 from the typed command line
// (typed) or from the program's own command line. Pieces end at a blank, or, when a piece begins
// with a double quote, at the next double quote; the first piece is always taken, even from an
// empty text, and what is left after the ninth is ignored.
void ParseCommandLine(Engine& e, bool typed);

// The program's command line as the language sees it: the arguments joined by single blanks,
// an argument that holds a blank or is empty enclosed in double quotes.
std::string JoinCommandLine(const std::vector<std::string>& args);

}  // namespace brenvik::engine
