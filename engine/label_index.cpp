/*
 * Maps upper-cased label names to line numbers in a hash table that is rebuilt lazily, by the
 * first lookup after the source object or its revision changes.
 */
#include "engine/label_index.h"

#include "engine/script_source.h"
#include "engine/text.h"

namespace brenvik::engine {

int LabelIndex::find(const ScriptSource& source, std::u32string_view label) {
    if (source_ != &source || revision_ != source.revision()) rebuild(source);
    const auto it = lines_.find(label);
    return it == lines_.end() ? -1 : it->second;
}

void LabelIndex::rebuild(const ScriptSource& source) {
    source_ = &source;
    revision_ = source.revision();
    lines_.clear();
    Text line;
    const int count = source.lineCount();
    for (int i = 0; i < count; ++i) {
        source.readLine(i, line);
        if (line.empty() || line[0] != U':') continue;
        // Only the stored name is cut; find compares its label whole, so one longer than 127
        // characters matches nothing.
        Text name = line.substr(1, kMaxLabelName);
        name.upper();
        lines_.emplace(std::u32string(name.view()), i);  // keeps the first line of a name
    }
}

}  // namespace brenvik::engine
