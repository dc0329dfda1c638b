// A packed keyword text together with what each keyword means: the table shape of the command
// words of the run loop and of the LIST sub-commands.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/keyword.h"

namespace brenvik::engine {

// A keyword of a group, by its name in full; the group finds where it starts in its text.
template <typename Id>
struct KeywordEntry {
    Id id{};
    std::string_view name;  // empty marks an unused entry
    int position = 0;       // 1-based; the first occurrence of name in the group's text
};

template <typename Id, std::size_t N>
struct KeywordGroup {
    Keywords keywords;
    std::array<KeywordEntry<Id>, N> entries;

    // Finds each name's position when the program compiles; a name that is not in the text, or
    // two names that first occur at one place, do not compile.
    consteval KeywordGroup(std::string_view text, std::array<KeywordEntry<Id>, N> list)
        : keywords(text), entries(list) {
        for (KeywordEntry<Id>& entry : entries) {
            if (entry.name.empty()) continue;
            entry.position = keywords.at(entry.name);
            for (const KeywordEntry<Id>& other : entries) {
                if (&other != &entry && other.position == entry.position) {
                    throw "two keywords first occur at one position";
                }
            }
        }
    }

    // The entry an upper-cased word selects: the one at the position of the word's first
    // occurrence in the text. A word written in full is matched against the names first, which
    // gives the same entry (each name's position is its first occurrence) without searching the
    // text.
    bool find(std::u32string_view word, Id& id) const {
        for (const KeywordEntry<Id>& entry : entries) {
            if (entry.position != 0 && IsName(word, entry.name)) {
                id = entry.id;
                return true;
            }
        }
        const int position = KeywordLookup(word, keywords.text);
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

}  // namespace brenvik::engine
