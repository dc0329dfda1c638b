/*
 * Scores each name of a table against a mistyped word and returns the nearest within a limit set
 * by the word's length. The tables themselves are built from the engine's numbering on first use
 * and kept until the program ends.
 */
#include "check/nearest_name.h"

#include <algorithm>

#include "engine/commands.h"
#include "engine/run_loop.h"
#include "functions/catalogue.h"

namespace brenvik::check {
namespace {

// One row is enough: diagonal saves the cell of the previous row that the step overwrites. Swapped
// neighbours cost two edits, so WIAT is 2 away from WAIT, too far for a word of four letters.
int EditDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

int Distance(std::string_view word, std::string_view name) {
    if (word.size() != name.size() && (word.starts_with(name) || name.starts_with(word))) return 1;
    return EditDistance(word, name);
}

}  // namespace

std::string NearestName(std::string_view word, const std::vector<std::string_view>& names) {
    // Short words are easily near a name by chance: allow one edit up to four characters, two up
    // to eight, three beyond.
    const int farthest = word.size() <= 4 ? 1 : word.size() <= 8 ? 2 : 3;
    std::string_view best;
    // Starting one above the limit shuts out names that are too far. The strict comparison below
    // keeps the earlier name on a tie, so the table's order decides.
    int bestDistance = farthest + 1;
    for (std::string_view name : names) {
        const int d = Distance(word, name);
        if (d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    return std::string(best);
}

const std::vector<std::string_view>& CommandNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (int c = 0; c < engine::kCommandCount; ++c)
            v.push_back(engine::CommandName(static_cast<engine::Command>(c)));
        return v;
    }();
    return names;
}

const std::vector<std::string_view>& FunctionNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (int f = 0; f < functions::kFunctionCount; ++f)
            v.push_back(functions::FunctionName(f));
        return v;
    }();
    return names;
}

}  // namespace brenvik::check
