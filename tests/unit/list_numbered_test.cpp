// The numbered list on its own: the order of sorted lists, inserting, bulk adding and searching.
#include "desktop/lists/numbered_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "desktop/lists/list_order.h"
#include "platform/icu/icu_collation.h"

namespace brenvik::desktop {
namespace {

// The collation the programs use for sorted lists.
const platform::Collation& TheCollation() {
    static const platform::IcuCollation collation;
    return collation;
}

std::vector<std::u32string> Items(const NumberedList& list) {
    std::vector<std::u32string> out;
    for (int i = 0; i < list.count(); ++i)
        out.emplace_back(list.item(i));
    return out;
}

int Sign(int n) {
    return (n > 0) - (n < 0);
}

// The Unicode collation without regard to case: accents after the letters they sit on, case
// ignored in every script, punctuation and symbols before digits, digits before letters, and
// only texts that differ in case alone equal.
TEST(ListOrder, TextsCompareInTheUnicodeCollationWithoutCase) {
    struct Case {
        std::u32string a, b;
        int order;
    };
    const std::vector<Case> cases = {
        {U"a", U"A", 0},
        {U"A", U"b", -1},
        {U"abc", U"ABD", -1},
        {U"ab", U"abc", -1},
        {U"", U"a", -1},
        {U"Ärger", U"ärger", 0},
        {U"ÿ", U"Ÿ", 0},
        {U"Œuvre", U"œuvre", 0},
        {U"Ω", U"ω", 0},  // case is ignored beyond Latin too
        {U"ÉCLAIR", U"éclair", 0},
        {U"z", U"é", 1},             // an accented letter sorts with its letter
        {U"eagle", U"éclair", -1},   // the letters decide before the accents
        {U"e", U"é", -1},            // then the accents
        {U"_x", U"1x", -1},          // punctuation before digits
        {U"~t", U"1x", -1},          // symbols before digits
        {U"_x", U"~t", -1},          // punctuation before symbols
        {U"10", U"9", -1},           // digits compare as characters, not as numbers
        {U"9", U"a", -1},            // digits before letters
        {U"Straße", U"strasse", 1},  // not equal: ß is no case of ss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        EXPECT_EQ(Sign(CompareListTexts(&TheCollation(), c.a, c.b)), c.order);
        EXPECT_EQ(Sign(CompareListTexts(&TheCollation(), c.b, c.a)), -c.order);
    }
}

// The order does not come from the user's locale.
TEST(ListOrder, TheLocaleDoesNotChangeTheOrder) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before != nullptr ? before : "C";
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8", "sv_SE.UTF-8"}) {
        if (std::setlocale(LC_ALL, locale) == nullptr) continue;
        NumberedList list(true, &TheCollation());
        for (std::u32string_view t : {U"fig", U"éclair", U"eagle", U"_x", U"1x", U"~t", U"ä", U"z"})
            list.add(t);
        EXPECT_EQ(Items(list), (std::vector<std::u32string>{U"_x", U"~t", U"1x", U"ä", U"eagle",
                                                            U"éclair", U"fig", U"z"}))
            << locale;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberedList, SortedListsInsertInOrderAndKeepTheFirstOfEqualItems) {
    NumberedList list(true, &TheCollation());
    for (std::u32string_view t : {U"b", U"A", U"a", U"c", U"B", U"aa"})
        list.add(t);
    EXPECT_EQ(Items(list), (std::vector<std::u32string>{U"A", U"aa", U"b", U"c"}));
    EXPECT_FALSE(list.put(0, U"z"));
    EXPECT_EQ(list.item(0), U"A");

    NumberedList plain(false);
    for (std::u32string_view t : {U"b", U"A", U"a", U"b"})
        plain.add(t);
    EXPECT_EQ(Items(plain), (std::vector<std::u32string>{U"b", U"A", U"a", U"b"}));
    EXPECT_TRUE(plain.put(1, U"x"));
    plain.erase(0);
    EXPECT_EQ(Items(plain), (std::vector<std::u32string>{U"x", U"a", U"b"}));
    plain.add(std::u32string(300, U'q'));
    EXPECT_EQ(plain.item(3).size(), 255u);
}

// Items of characters below 256 are kept a byte each, others four bytes each: either way an item
// reads back as it went in, is cut to 255 characters, sorts by its text and is found by a search.
TEST(NumberedList, ItemsOfAnyCharactersReadBackAsTheyWentIn) {
    const std::u32string wideLong = std::u32string(200, U'\u20AC') + std::u32string(100, U'x');
    const std::vector<std::u32string> texts = {
        U"",
        U"plain",
        U"\u00FF\u00E9 Latin-1 \u00FF",  // the highest byte character
        U"one \u0100 above",             // the lowest one that is not
        U"\u20AC \U0001F600 wide",
        std::u32string(300, U'\u00E4'),
        wideLong,
    };
    const auto cut = [](const std::u32string& t) { return t.substr(0, 255); };
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        NumberedList list(sorted, &TheCollation());
        for (const std::u32string& t : texts)
            list.add(t);
        ASSERT_EQ(list.count(), static_cast<int>(texts.size()));
        std::vector<std::u32string> expected;
        for (const std::u32string& t : texts)
            expected.push_back(cut(t));
        if (sorted) {
            std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
                return CompareListTexts(&TheCollation(), a, b) < 0;
            });
        }
        EXPECT_EQ(Items(list), expected);
        // Each text is found whole, its letters a..z in upper case; no other item holds it.
        for (const std::u32string& t : texts) {
            if (t.empty()) continue;
            std::u32string needle = cut(t);
            for (char32_t& c : needle) {
                if (c >= U'a' && c <= U'z') c -= 32;
            }
            const int at = list.findContaining(0, needle);
            ASSERT_GE(at, 0);
            EXPECT_EQ(list.item(at), cut(t));
        }
        EXPECT_EQ(list.findContaining(0, U"\u20AC \U0001F600 WIDER"), -1);
    }
    NumberedList plain(false);
    plain.add(U"narrow");
    EXPECT_TRUE(plain.put(0, U"now \u20AC wide"));
    EXPECT_EQ(plain.item(0), U"now \u20AC wide");
    EXPECT_EQ(plain.findContaining(0, U"\u20AC WIDE"), 0);
}

// Bulk adding (LOADFILE, FILELIST, ASSIGN) must give exactly what adding one by one gives: the
// same items, and of equal ones the one that came first, the list's own before new ones.
TEST(NumberedList, AddingManyAtOnceGivesWhatAddingOneByOneGives) {
    std::mt19937 random(7);
    const std::u32string letters = U"aAbBcC_é";
    // Long runs: thousands of new texts merged into a list of hundreds.
    const auto randomText = [&] {
        std::u32string t;
        const int n = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < n; ++i)
            t.push_back(letters[random() % letters.size()]);
        return t;
    };
    for (int round = 0; round < 20; ++round) {
        for (bool sorted : {true, false}) {
            NumberedList bulk(sorted);
            NumberedList single(sorted);
            const int already = static_cast<int>(random() % (round < 10 ? 40 : 900));
            for (int i = 0; i < already; ++i) {
                const std::u32string t = randomText();
                bulk.add(t);
                single.add(t);
            }
            std::vector<std::u32string> fresh;
            const int more = static_cast<int>(random() % (round < 10 ? 200 : 3000));
            for (int i = 0; i < more; ++i)
                fresh.push_back(randomText());
            bulk.addAll(std::vector<std::u32string_view>(fresh.begin(), fresh.end()));
            for (const std::u32string& t : fresh)
                single.add(t);
            ASSERT_EQ(Items(bulk), Items(single)) << "round " << round << " sorted " << sorted;
        }
    }
}

// Long lists, with texts that the comparison's shortcuts find hard: long common beginnings,
// characters 0 and 0xFF, and characters beyond it that fold or not.
TEST(NumberedList, LongSortedListsHoldTheirTextsInOrderWithoutEqualOnes) {
    std::mt19937 random(11);
    const std::u32string letters = {U'a',  U'A',  U'b',  U'\0', 0xFF,
                                    0x178, 0x100, 0x17D, 0x17E, U'~'};
    std::vector<std::u32string> texts;
    NumberedList list(true, &TheCollation());
    for (int i = 0; i < 6000; ++i) {
        std::u32string t = (random() % 2) ? U"commonprefix" : U"";
        const int n = static_cast<int>(random() % 11);
        for (int k = 0; k < n; ++k)
            t.push_back(letters[random() % letters.size()]);
        texts.push_back(t);
        list.add(t);
    }
    // In order, and of texts that compare equal the one added first: a stable sort keeps equal
    // texts in the order they came, and unique keeps the first of each run.
    std::vector<std::u32string> expected = texts;
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return CompareListTexts(&TheCollation(), a, b) < 0;
    });
    expected.erase(std::unique(expected.begin(), expected.end(),
                               [](const auto& a, const auto& b) {
                                   return CompareListTexts(&TheCollation(), a, b) == 0;
                               }),
                   expected.end());
    EXPECT_EQ(Items(list), expected);
}

TEST(NumberedList, PositionsHoldAcrossThousandsOfItems) {
    NumberedList list(false);
    std::vector<std::u32string> model;
    std::mt19937 random(3);
    for (int round = 0; round < 5000; ++round) {
        std::u32string t(2, U't');
        t[1] = static_cast<char32_t>(U'a' + round % 26);
        const unsigned op = random() % 4;
        if (op < 2 || model.empty()) {
            list.add(t);
            model.push_back(t);
        } else if (op == 2) {
            const int i = static_cast<int>(random() % model.size());
            list.put(i, t);
            model[static_cast<std::size_t>(i)] = t;
        } else {
            const int i = static_cast<int>(random() % model.size());
            list.erase(i);
            model.erase(model.begin() + i);
        }
    }
    ASSERT_GT(model.size(), 1000u);
    EXPECT_EQ(Items(list), model);
    list.put(1000, U"needle here");
    EXPECT_EQ(list.findContaining(3, U"NEEDLE"), 1000);
    EXPECT_EQ(list.findContaining(1001, U"NEEDLE"), -1);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    list.add(U"again");
    EXPECT_EQ(Items(list), (std::vector<std::u32string>{U"again"}));
}

TEST(NumberedList, FindContainingComparesLettersAToZInUpperCase) {
    NumberedList list(false);
    for (std::u32string_view t : {U"alpha", U"Beta", U"gamma ä", U"béta", U"ab"})
        list.add(t);
    struct Case {
        int from;
        std::u32string needle;
        int found;
    };
    const std::vector<Case> cases = {
        {0, U"BETA", 1},
        {2, U"BETA", -1},
        {0, U"A", 0},
        {1, U"A", 1},
        {0, U"Ä", -1},  // ä is not upper-cased, so only the needle ä itself is
                        // found
        {0, U"ä", 2},
        {0, U"BÉTA", -1},
        {0, U"BéTA", 3},
        {0, U"ABC", -1},
        {-5, U"ALPHA", 0},
        {5, U"A", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.findContaining(c.from, c.needle), c.found)
            << c.from << " " << std::string(c.needle.begin(), c.needle.end());
    }
}

}  // namespace
}  // namespace brenvik::desktop
