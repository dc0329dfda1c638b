#include "desktop/listing/directory_search.h"

#include <vector>

#include "desktop/listing/entry_format.h"
#include "desktop/lists/list_order.h"
#include "engine/dos_path.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

// On a mismatch the last star takes one more character and matching resumes behind it. For "*ab"
// and "aab", the star first takes nothing, "b" fails against the second "a", then resume becomes 1
// and "ab" matches the rest.
bool MatchFrom(std::u32string_view p, std::u32string_view n) {
    // Greedy matching with one point to come back to: the last "*" seen.
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t star = std::u32string_view::npos;
    std::size_t resume = 0;
    while (j < n.size()) {
        if (i < p.size() && p[i] == U'*') {
            star = i++;
            resume = j;
        } else if (i < p.size() && (p[i] == U'?' || FoldCase(p[i]) == FoldCase(n[j]))) {
            ++i;
            ++j;
        } else if (star != std::u32string_view::npos) {
            i = star + 1;
            j = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end match the empty run; anything else left over means failure.
    while (i < p.size() && p[i] == U'*')
        ++i;
    return i == p.size();
}

bool HasWildcards(std::u32string_view p) {
    return p.find_first_of(U"*?") != std::u32string_view::npos;
}

bool MatchesEverything(std::u32string_view p) {
    return p == U"*" || p == U"*.*";
}

}  // namespace

bool WildcardMatch(std::u32string_view pattern, std::u32string_view name) {
    if (MatchFrom(pattern, name)) return true;
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == U".*" &&
           MatchFrom(pattern.substr(0, pattern.size() - 2), name);
}

void SearchDirectory(platform::FileSystem& fs, std::string_view pattern, unsigned mask,
                     const std::function<bool(const platform::DirectoryEntry&, unsigned)>& visit) {
    // The directory part ends at the last separator, or after the drive's colon.
    const std::size_t sep = pattern.find_last_of("/\\");
    std::string_view dir;
    std::string_view namePart = pattern;
    if (sep != std::string_view::npos) {
        dir = pattern.substr(0, sep == 0 ? 1 : sep);
        namePart = pattern.substr(sep + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        dir = pattern.substr(0, 2);
        namePart = pattern.substr(2);
    }
    if (namePart.empty()) return;
    std::string host = ".";
    if (!dir.empty() && !engine::ExistingOrHostPath(fs, dir, host)) return;

    const std::u32string name = engine::DecodeName(namePart);
    std::vector<platform::DirectoryEntry> entries;
    if (!HasWildcards(name)) {
        platform::DirectoryEntry exact{std::string(namePart), {}};
        const std::string path = host == "/" ? "/" + exact.name : host + "/" + exact.name;
        if (fs.stat(path, exact.info)) {
            const unsigned attributes = DosAttributes(exact.name, exact.info);
            if (SearchReports(mask, attributes)) visit(exact, attributes);
            return;
        }
    }
    if (!fs.listDirectory(host, entries)) return;
    const bool everything = MatchesEverything(name);
    for (const platform::DirectoryEntry& entry : entries) {
        const unsigned attributes = DosAttributes(entry.name, entry.info);
        if (!SearchReports(mask, attributes)) continue;
        if (!everything && !WildcardMatch(name, engine::DecodeName(entry.name))) continue;
        if (!visit(entry, attributes)) return;
    }
}

}  // namespace brenvik::desktop
