// Answers typed on the terminal: one line of standard input.
#pragma once

#include <cstdio>
#include <string>

namespace brenvik::console {

// One line without its line break (and without a carriage return before it); false at the end
// of input with nothing read.
inline bool ReadLine(std::FILE* in, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}

}  // namespace brenvik::console
