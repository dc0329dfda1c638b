#include "functions/catalogue.h"

#include <array>
#include <cstdint>

#include "engine/engine.h"
#include "engine/keyword.h"
#include "functions/evaluator.h"
#include "functions/families.h"

namespace brenvik::functions {
namespace {

// The kinds of a FUNCTION row.
enum class Kind { kPure, kImpure };

// A line of catalogue.def: a group's packed name text, or a function's row.
struct Line {
    bool names;
    std::string_view text;
    FunctionFn handler;
    bool pure;
};

constexpr Line kLines[] = {
#define NAMES(text) {true, text, nullptr, false},
#define FUNCTION(name, handler, kind, args) {false, name, handler, Kind::k##kind == Kind::kPure},
#define INSTALLED(name, args) {false, name, nullptr, false},
#include "functions/catalogue.def"
#undef INSTALLED
#undef FUNCTION
#undef NAMES
};

constexpr int kGroupCount = 8;
// Room for the longest packed text (E..G, 62 characters) and a few names more; Build checks it.
constexpr int kLongestText = 63;

// ORDER CATALOGUE: the group of a name by its first character: up to C, D, E..G, H..M, N..O,
// P..R, S, and above S.
constexpr int GroupOf(char32_t first) {
    if (first <= U'C') return 0;
    if (first == U'D') return 1;
    if (first <= U'G') return 2;
    if (first <= U'M') return 3;
    if (first <= U'O') return 4;
    if (first <= U'R') return 5;
    if (first == U'S') return 6;
    return 7;
}

struct Catalogue {
    std::array<std::string_view, kGroupCount> texts{};
    // The number of the function that starts at each position of each group's text, or -1.
    std::array<std::array<std::int8_t, kLongestText + 1>, kGroupCount> atPosition{};
    std::array<FunctionFn, kFunctionCount> handlers{};
    std::array<bool, kFunctionCount> pure{};
};

// The catalogue of catalogue.def, each name at the position of its first occurrence in its
// group's text: a row out of its group, a name not in the text, or two names that first occur at
// one place do not compile.
consteval Catalogue Build() {
    Catalogue c;
    for (auto& positions : c.atPosition)
        positions.fill(-1);
    int group = -1;
    int number = 0;
    for (const Line& line : kLines) {
        if (line.names) {
            if (++group >= kGroupCount) throw "more NAMES groups than GroupOf tells apart";
            if (line.text.size() > kLongestText) throw "a packed name text is too long";
            c.texts[group] = line.text;
            continue;
        }
        if (group < 0 || GroupOf(static_cast<unsigned char>(line.text[0])) != group) {
            throw "a function stands in a group that GroupOf does not give its name";
        }
        const int position = engine::Keywords(c.texts[group]).at(line.text);
        if (c.atPosition[group][position] >= 0) throw "two names first occur at one position";
        c.atPosition[group][position] = static_cast<std::int8_t>(number);
        c.handlers[number] = line.handler;
        c.pure[number] = line.pure;
        ++number;
    }
    if (group != kGroupCount - 1) throw "fewer NAMES groups than GroupOf tells apart";
    return c;
}

constexpr Catalogue kCatalogue = Build();

static_assert(kFunctionCount <= engine::kFunctionSlots, "the engine has a slot for every function");

// Every function's full name in a small hash table, so that a name written in full, as most are,
// is found with one probe. A name that shares its slot with an earlier one, and every other word
// (an abbreviation, a run-on word, an unknown name), takes the search of its group, which gives
// the same answer for a full name (each name stands at its first occurrence).
class FullNames {
    struct Slot {
        std::string_view name;
        int number = 0;
    };

    // Mixes the length, the first two and the last character: enough to tell the names apart.
    template <typename S>
    static constexpr std::size_t Hash(const S& name) {
        const std::size_t n = name.size();
        if (n == 0) return 0;
        const auto c = [&](std::size_t i) {
            return static_cast<std::size_t>(engine::UpperChar(name[i])) & 0xFF;
        };
        return (n * 97 + c(0) * 31 + c(n > 1 ? 1 : 0) * 7 + c(n - 1)) % kSlots;
    }

    static constexpr std::size_t kSlots = 512;
    std::array<Slot, kSlots> slots_{};

  public:
    constexpr FullNames() {
        for (int i = 0; i < kFunctionCount; ++i) {
            Slot& slot = slots_[Hash(kFunctionNames[i])];
            if (slot.name.empty()) slot = {kFunctionNames[i], i};
        }
    }

    // name as written, in any case.
    bool find(std::u32string_view name, int& number) const {
        const Slot& slot = slots_[Hash(name)];
        if (slot.name.size() != name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (engine::UpperChar(name[i]) != static_cast<unsigned char>(slot.name[i])) {
                return false;
            }
        }
        number = slot.number;
        return true;
    }
};

constexpr FullNames kFullNames;

// Abbreviations, run-on words and unknown names: the search of the name's group.
[[gnu::noinline]] bool SearchGroup(std::u32string_view name, int& number) {
    engine::Text word(name);  // a name is never longer than a line
    word.upper();
    const int group = GroupOf(word[0]);
    const int position = engine::KeywordLookup(word.view(), kCatalogue.texts[group]);
    if (position == 0) return false;
    const int found = kCatalogue.atPosition[group][position];
    if (found < 0) return false;
    number = found;
    return true;
}

}  // namespace

bool LookupFunction(std::u32string_view name, int& number) {
    if (name.empty()) return false;
    return kFullNames.find(name, number) || SearchGroup(name, number);
}

std::string_view FunctionName(int number) {
    return number >= 0 && number < kFunctionCount ? kFunctionNames[number] : std::string_view();
}

FunctionFn OwnHandler(int number) {
    return kCatalogue.handlers[number];
}

bool IsPure(int number) {
    return kCatalogue.pure[number];
}

}  // namespace brenvik::functions
