#include "engine/block_index.h"

#include <algorithm>

#include "engine/keyword.h"
#include "engine/script_source.h"

namespace brenvik::engine {
namespace {

// The words that open, divide and close a block.
constexpr Keywords kBlockWords{"IFELSEND"};

// The line after from, of count lines, that closes the block open at from, or -1; classOf(i)
// tells how the skips see line i.
template <class ClassOf>
int FindBlockEnd(int count, int from, bool elseCloses, ClassOf classOf) {
    int depth = 1;
    for (int i = std::max(from + 1, 0); i < count; ++i) {
        switch (classOf(i)) {
            case LineClass::kIf:
                ++depth;
                break;
            case LineClass::kElse:
                if (elseCloses && depth == 1) --depth;
                break;
            case LineClass::kEnd:
                --depth;
                break;
            case LineClass::kOther:
                break;
        }
        if (depth == 0) return i;
    }
    return -1;
}

}  // namespace

LineClass ClassifyLine(const Text& line) {
    const int len = line.size();
    int p = 0;
    while (p < len - 1 && line[p] == kBlank)
        ++p;
    if (p >= len - 1) return LineClass::kOther;
    const char32_t first = UpperChar(line[p]);
    if (first != U'E' && first != U'I') return LineClass::kOther;
    int end = p;
    while (end < len && line[end] != kBlank)
        ++end;
    if (end == len) end = len - 1;
    Text word = line.substr(p, end - p);
    word.upper();
    switch (KeywordLookup(word.view(), kBlockWords)) {
        case kBlockWords.at("IF"):
            return LineClass::kIf;
        case kBlockWords.at("ELSE"):
            return LineClass::kElse;
        case kBlockWords.at("END"):
            return LineClass::kEnd;
        default:
            return LineClass::kOther;
    }
}

int BlockIndex::blockEnd(const ScriptSource& source, int from, bool elseCloses) {
    sync(source);
    if (from < 0 || static_cast<std::size_t>(from) >= ifEnds_.size()) {
        return scan(source, from, elseCloses);
    }
    std::int32_t& end = (elseCloses ? ifEnds_ : elseEnds_)[static_cast<std::size_t>(from)];
    if (end == kUnscanned) end = scan(source, from, elseCloses);
    return end;
}

void BlockIndex::sync(const ScriptSource& source) {
    if (source_ == &source && revision_ == source.revision()) return;
    source_ = &source;
    revision_ = source.revision();
    const auto count = static_cast<std::size_t>(source.lineCount());
    classes_.assign(count, kUnread);
    ifEnds_.assign(count, kUnscanned);
    elseEnds_.assign(count, kUnscanned);
}

LineClass BlockIndex::lineClass(const ScriptSource& source, int i) {
    std::int8_t& c = classes_[static_cast<std::size_t>(i)];
    if (c == kUnread) {
        source.readLine(i, line_);
        c = static_cast<std::int8_t>(ClassifyLine(line_));
    }
    return static_cast<LineClass>(c);
}

int BlockIndex::scan(const ScriptSource& source, int from, bool elseCloses) {
    return FindBlockEnd(static_cast<int>(classes_.size()), from, elseCloses,
                        [&](int i) { return lineClass(source, i); });
}

int ScanForBlockEnd(const ScriptSource& source, int from, bool elseCloses) {
    Text line;
    return FindBlockEnd(source.lineCount(), from, elseCloses, [&](int i) {
        source.readLine(i, line);
        return ClassifyLine(line);
    });
}

}  // namespace brenvik::engine
