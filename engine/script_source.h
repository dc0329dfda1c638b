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
    // (the label index, the decoded lines) can be rebuilt. Take it from NextScriptRevision, so
    // that no two texts ever share one, even when a source object is assigned another's text.
    virtual std::uint64_t revision() const = 0;
};

// A revision number no text has had before in this process (never 0).
std::uint64_t NextScriptRevision();

}  // namespace brenvik::engine
