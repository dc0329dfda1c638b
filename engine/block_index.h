// Where a skipped branch continues, so that a false IF costs the same however long its block.
//
// A false IF continues at the line that closes its block: the scan from the line after it counts
// an IF up and an END down, and an ELSE closes the block only at the block's own depth. An ELSE
// reached in flow continues at its END, the same scan with every ELSE passed over. Both depend
// on the script's text alone, not on how the run came to the line (a GOTO into a block included),
// so each is scanned the first time it is needed and kept until the script's revision changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text.h"

namespace brenvik::engine {

class ScriptSource;

// How the skips see a line, by its first word.
enum class LineClass : std::int8_t { kOther, kIf, kElse, kEnd };

// line -> blanks word ...; the word ends before the next blank or, with no blank after it, before
// the line's last character ("END" reads as "EN", "EX" as "E"), and is found in "IFELSEND".
LineClass ClassifyLine(const Text& line);

// The same end found by reading and classifying each line below from, every time: the reference
// the differential test compares the index against (Engine::referenceScan).
int ScanForBlockEnd(const ScriptSource& source, int from, bool elseCloses);

class BlockIndex {
  public:
    // The line after from that closes the block open at from, or -1 when no line does. An ELSE
    // closes it only when elseCloses is set (the skip of a false IF) and stands at the block's
    // own depth.
    int blockEnd(const ScriptSource& source, int from, bool elseCloses);

  private:
    void sync(const ScriptSource& source);
    LineClass lineClass(const ScriptSource& source, int i);
    int scan(const ScriptSource& source, int from, bool elseCloses);

    const ScriptSource* source_ = nullptr;
    std::uint64_t revision_ = 0;
    static constexpr std::int8_t kUnread = -1;
    static constexpr std::int32_t kUnscanned = -2;
    std::vector<std::int8_t> classes_;  // a LineClass, or kUnread
    // The ends found from each line for a false IF and for an ELSE, or kUnscanned.
    std::vector<std::int32_t> ifEnds_;
    std::vector<std::int32_t> elseEnds_;
    Text line_;
};

}  // namespace brenvik::engine
