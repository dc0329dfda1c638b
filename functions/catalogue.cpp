#include "functions/catalogue.h"

#include <array>

#include "engine/keyword_table.h"

namespace brenvik::functions {
namespace {

using NameGroup = engine::KeywordGroup<Function, 14>;

using F = Function;

// ORDER CATALOGUE: one group per range of first characters, see GroupOf.
constexpr NameGroup kGroups[] = {
    {"ASCHRASKCLICKCLIPBRDCOUNTCRCURDIRALTCTRL",
     {{{1, F::kAsc, "ASC"},
       {3, F::kChr, "CHR"},
       {6, F::kAsk, "ASK"},
       {9, F::kClick, "CLICK"},
       {14, F::kClipbrd, "CLIPBRD"},
       {21, F::kCount, "COUNT"},
       {26, F::kCr, "CR"},
       {28, F::kCurDir, "CURDIR"},
       {34, F::kAlt, "ALT"},
       {37, F::kCtrl, "CTRL"}}}},
    {"DDIVDDEITEMDIFFDLGTEXTDAYDATE",
     {{{1, F::kDd, "DD"},
       {2, F::kDiv, "DIV"},
       {5, F::kDdeItem, "DDEITEM"},
       {12, F::kDiff, "DIFF"},
       {16, F::kDlgText, "DLGTEXT"},
       {23, F::kDay, "DAY"},
       {26, F::kDate, "DATE"}}}},
    {"EQUALFILENVEVENTEXTGREATERFADDFSUBFMULFDIVFLNFEXPFORMATFILEDLG",
     {{{1, F::kEqual, "EQUAL"},
       {6, F::kFile, "FILE"},
       {9, F::kEnv, "ENV"},
       {12, F::kEvent, "EVENT"},
       {17, F::kExt, "EXT"},
       {20, F::kGreater, "GREATER"},
       {27, F::kFAdd, "FADD"},
       {31, F::kFSub, "FSUB"},
       {35, F::kFMul, "FMUL"},
       {39, F::kFDiv, "FDIV"},
       {43, F::kFLn, "FLN"},
       {46, F::kFExp, "FEXP"},
       {50, F::kFormat, "FORMAT"},
       {56, F::kFileDlg, "FILEDLG"}}}},
    {"INIREADINPUTITEMMATCHHLENMNINDEXMONTHKEY",
     {{{1, F::kIniRead, "INIREAD"},
       {8, F::kInput, "INPUT"},
       {13, F::kItem, "ITEM"},
       {16, F::kMm, "MM"},
       {17, F::kMatch, "MATCH"},
       {21, F::kHh, "HH"},
       {23, F::kLen, "LEN"},
       {26, F::kMn, "MN"},
       {28, F::kIndex, "INDEX"},
       {33, F::kMonth, "MONTH"},
       {38, F::kKey, "KEY"}}}},
    {"OKNAMENEXTNOTNULL",
     {{{1, F::kOk, "OK"},
       {3, F::kName, "NAME"},
       {7, F::kNext, "NEXT"},
       {11, F::kNot, "NOT"},
       {14, F::kNull, "NULL"}}}},
    {"PREDPOSPRODQUERYREGKEYSREGREAD",
     {{{1, F::kPred, "PRED"},
       {5, F::kPos, "POS"},
       {8, F::kProd, "PROD"},
       {12, F::kQuery, "QUERY"},
       {17, F::kRegKeys, "REGKEYS"},
       {24, F::kRegRead, "REGREAD"}}}},
    {"SSUMSUCCSUBSTRSPACESYSINFOSHIFT",
     {{{1, F::kSs, "SS"},
       {2, F::kSum, "SUM"},
       {5, F::kSucc, "SUCC"},
       {9, F::kSubstr, "SUBSTR"},
       {15, F::kSpace, "SPACE"},
       {20, F::kSysInfo, "SYSINFO"},
       {27, F::kShift, "SHIFT"}}}},
    {"ZEROUPPERTABWINDIRWINEXISTSYYEARWINPOS",
     {{{1, F::kZero, "ZERO"},
       {5, F::kUpper, "UPPER"},
       {10, F::kTab, "TAB"},
       {13, F::kWinDir, "WINDIR"},
       {19, F::kWinExists, "WINEXISTS"},
       {28, F::kYy, "YY"},
       {29, F::kYear, "YEAR"},
       {33, F::kWinPos, "WINPOS"}}}},
};

// Up to C, D, E..G, H..M, N..O, P..R, S, and above S.
int GroupOf(char32_t first) {
    if (first <= U'C') return 0;
    if (first == U'D') return 1;
    if (first <= U'G') return 2;
    if (first <= U'M') return 3;
    if (first <= U'O') return 4;
    if (first <= U'R') return 5;
    if (first == U'S') return 6;
    return 7;
}

static_assert(engine::NamesStandAtTheirPositions(kGroups));

}  // namespace

namespace {

// Every function's full name in a small hash table, so that a name written in full, as most are,
// is found with one probe. A name that shares its slot with an earlier one, and every other word
// (an abbreviation, a run-on word, an unknown name), takes the search of its group, which gives
// the same answer for a full name (NamesStandAtTheirPositions).
class FullNames {
  public:
    FullNames() {
        for (const NameGroup& group : kGroups) {
            for (const auto& entry : group.entries) {
                if (entry.position == 0) continue;
                Slot& slot = slots_[Hash(entry.name)];
                if (slot.name.empty()) slot = {entry.name, entry.id};
            }
        }
    }

    // name as written, in any case.
    bool find(std::u32string_view name, Function& function) const {
        const Slot& slot = slots_[Hash(name)];
        if (slot.name.size() != name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (engine::UpperChar(name[i]) != static_cast<unsigned char>(slot.name[i])) {
                return false;
            }
        }
        function = slot.id;
        return true;
    }

  private:
    struct Slot {
        std::string_view name;
        Function id{};
    };

    // Mixes the length, the first two and the last character: enough to tell the names apart.
    template <typename S>
    static std::size_t Hash(const S& name) {
        const std::size_t n = name.size();
        if (n == 0) return 0;
        const auto c = [&](std::size_t i) {
            return static_cast<std::size_t>(engine::UpperChar(name[i])) & 0xFF;
        };
        return (n * 97 + c(0) * 31 + c(n > 1 ? 1 : 0) * 7 + c(n - 1)) % kSlots;
    }

    static constexpr std::size_t kSlots = 512;
    std::array<Slot, kSlots> slots_{};
};

}  // namespace

namespace {

const FullNames kFullNames;

// Abbreviations, run-on words and unknown names: the search of the name's group.
[[gnu::noinline]] bool SearchGroup(std::u32string_view name, Function& function) {
    engine::Text word(name);  // a name is never longer than a line
    word.upper();
    return kGroups[GroupOf(word[0])].find(word.view(), function);
}

}  // namespace

bool LookupFunction(std::u32string_view name, Function& function) {
    if (name.empty()) return false;
    return kFullNames.find(name, function) || SearchGroup(name, function);
}

std::string_view FunctionName(Function f) {
    for (const NameGroup& group : kGroups) {
        for (const auto& entry : group.entries) {
            if (entry.position != 0 && entry.id == f) return entry.name;
        }
    }
    return {};
}

}  // namespace brenvik::functions
