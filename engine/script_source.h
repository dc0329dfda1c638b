// The script as the interpreter reads it: a number of lines and the text of each.
#pragma once

#include <cstdint>

#include "engine/text.h"

namespace brenvik::engine {

class ScriptSource {
public:
    virtual ~ScriptSource() = default;
    virtual int lineCount() const = 0;
    // Line i (0-based, below lineCount) as a text of at most 255 characters.
    virtual void readLine(int i, Text& out) const = 0;
    // A number that changes whenever the text changes, so that what is derived from the lines
    // (the label index) can be rebuilt.
    virtual std::uint64_t revision() const = 0;
};

}  // namespace brenvik::engine
