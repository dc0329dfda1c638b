// A packed keyword text together with what each keyword position means: the table shape shared
// by the command words of the run loop and the names of the @ functions.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/keyword.h"

namespace brenvik::engine {

// A keyword that starts at position (1-based) of its group's text, with its name in full.
template <typename Id>
struct KeywordEntry {
    int position = 0;  // 0 marks an unused entry
    Id id{};
    std::string_view name;
};

template <typename Id, std::size_t N>
struct KeywordGroup {
    std::string_view keywords;
    std::array<KeywordEntry<Id>, N> entries;

    // Whether every name first occurs in the text at its own entry's position, so that a word
    // equal to a name selects that entry without a search.
    constexpr bool namesStandAtTheirPositions() const {
        for (const KeywordEntry<Id>& entry : entries) {
            if (entry.position != 0 &&
                keywords.find(entry.name) + 1 != static_cast<std::size_t>(entry.position)) {
                return false;
            }
        }
        return true;
    }

    // The entry an upper-cased word selects: the one at the position of the word's first
    // occurrence in the text. A word written in full is matched against the names first, which
    // gives the same entry (namesStandAtTheirPositions) without searching the text.
    bool find(std::u32string_view word, Id& id) const {
        for (const KeywordEntry<Id>& entry : entries) {
            if (entry.position != 0 && IsName(word, entry.name)) {
                id = entry.id;
                return true;
            }
        }
        const int position = KeywordLookup(word, keywords);
        if (position == 0) return false;
        for (const KeywordEntry<Id>& entry : entries) {
            if (entry.position == position) {
                id = entry.id;
                return true;
            }
        }
        return false;
    }

  private:
    static bool IsName(std::u32string_view word, std::string_view name) {
        if (word.size() != name.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] != static_cast<unsigned char>(name[i])) return false;
        }
        return true;
    }
};

// Whether every group of a table passes namesStandAtTheirPositions (for a static_assert).
template <typename Id, std::size_t N, std::size_t G>
constexpr bool NamesStandAtTheirPositions(const KeywordGroup<Id, N> (&groups)[G]) {
    for (const auto& group : groups) {
        if (!group.namesStandAtTheirPositions()) return false;
    }
    return true;
}

}  // namespace brenvik::engine
