// The chunked numbered list against the plainest list that could do its work: a vector of texts,
// searched by halves (sorted) or one item at a time, and shifted. Thousands of random operations,
// with lists long enough to span many chunks, runs of deletions that empty chunks, and bulk adds
// that rebuild them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "desktop/lists/list_order.h"
#include "desktop/lists/numbered_list.h"
#include "platform/icu/icu_collation.h"

namespace brenvik::desktop {
namespace {

// The collation the programs use for sorted lists.
const platform::Collation& TheCollation() {
    static const platform::IcuCollation collation;
    return collation;
}

constexpr std::size_t kMaxItem = 255;

class ModelList {
  public:
    explicit ModelList(bool sorted) : sorted_(sorted) {}

    const std::vector<std::u32string>& items() const { return items_; }

    void add(std::u32string_view text) {
        const std::u32string t(text.substr(0, std::min(text.size(), kMaxItem)));
        if (!sorted_) {
            items_.push_back(t);
            return;
        }
        // The first item not before t: each comparison works out the texts' sort keys, so a
        // search item by item would take most of the test's time.
        const auto at =
            std::lower_bound(items_.begin(), items_.end(), t, [](const auto& a, const auto& b) {
                return CompareListTexts(&TheCollation(), a, b) < 0;
            });
        if (at != items_.end() && CompareListTexts(&TheCollation(), *at, t) == 0) return;
        items_.insert(at, t);
    }
    bool put(std::size_t index, std::u32string_view text) {
        if (sorted_) return false;
        items_[index] = std::u32string(text.substr(0, std::min(text.size(), kMaxItem)));
        return true;
    }
    void erase(std::size_t index) { items_.erase(items_.begin() + static_cast<long>(index)); }
    // What erase(index) does run times, the index moved to the last item whenever it is past
    // it: the run from index on, and, if it is longer than what follows, the items before.
    void eraseRun(std::size_t index, std::size_t run) {
        run = std::min(run, items_.size());
        const std::size_t from = std::min(index, items_.size() - run);
        items_.erase(items_.begin() + static_cast<long>(from),
                     items_.begin() + static_cast<long>(from + run));
    }
    void clear() { items_.clear(); }

    int findContaining(int from, const std::u32string& needle) const {
        for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < items_.size(); ++i) {
            std::u32string upper = items_[i];
            for (char32_t& c : upper) {
                if (c >= U'a' && c <= U'z') c -= 32;
            }
            if (upper.find(needle) != std::u32string::npos) return static_cast<int>(i);
        }
        return -1;
    }

  private:
    bool sorted_;
    std::vector<std::u32string> items_;
};

std::vector<std::u32string> Items(const NumberedList& list) {
    std::vector<std::u32string> out;
    for (int i = 0; i < list.count(); ++i)
        out.emplace_back(list.item(i));
    return out;
}

struct Texts {
    std::mt19937 random;
    // Letters in both cases, characters the order keys treat specially (0, 0xFF and above,
    // Ÿ which folds to ÿ) and a digit; beginnings of eight characters and more that only the
    // items' own characters can order.
    std::u32string alphabet = {U'a', U'B', U'b', U'A', U'z', U'\0', 0xFF, 0x178, 0x100, U'7'};
    std::vector<std::u32string> prefixes = {U"", U"x", U"commonpr", U"commonprefix", U"COMMONPRE"};

    explicit Texts(unsigned seed) : random(seed) {}

    unsigned below(std::size_t n) { return static_cast<unsigned>(random() % n); }

    std::u32string text() {
        if (below(200) == 0) return std::u32string(250 + below(20), U'q');  // cut to 255
        std::u32string t = prefixes[below(prefixes.size())];
        const unsigned n = below(6);
        for (unsigned i = 0; i < n; ++i)
            t.push_back(alphabet[below(alphabet.size())]);
        return t;
    }

    // Mostly a piece of an item, upper-cased as @MATCH hands it over; sometimes one of no item.
    std::u32string needle(const std::vector<std::u32string>& items) {
        std::u32string n;
        if (items.empty() || below(4) == 0) {
            n = U"ZQ";
            n.push_back(alphabet[below(alphabet.size())]);
        } else {
            const std::u32string& from = items[below(items.size())];
            const std::size_t start = from.empty() ? 0 : below(from.size());
            n = from.substr(start, 1 + below(4));
        }
        if (n.empty()) n.push_back(U'A');
        for (char32_t& c : n) {
            if (c >= U'a' && c <= U'z') c -= 32;
        }
        return n;
    }
};

void RunAgainstModel(bool sorted, unsigned seed) {
    Texts gen(seed);
    NumberedList list(sorted, &TheCollation());
    ModelList model(sorted);
    const auto index = [&](std::size_t count) { return gen.below(count); };
    for (int op = 0; op < 12000; ++op) {
        const std::size_t n = model.items().size();
        // Phases: grow past several chunks, then mixed work, then shrink in runs.
        const int phase = (op / 2000) % 3;
        const unsigned dice = gen.below(100);
        // Where the run is, for a failure's message (made only when an assertion fails).
        const auto where = [&] {
            return testing::Message() << "sorted " << sorted << " op " << op << " count " << n;
        };
        if (n == 0 || (phase == 0 && dice < 80) || (phase == 1 && dice < 35)) {
            const std::u32string t = gen.text();
            list.add(t);
            model.add(t);
        } else if (dice < 45) {
            const std::size_t i = index(n);
            const std::u32string t = gen.text();
            ASSERT_EQ(list.put(static_cast<int>(i), t), model.put(i, t)) << where();
        } else if (dice < 50) {
            // A bulk add, long enough to be merged, with texts equal to items and to each other.
            std::vector<std::u32string> fresh;
            const unsigned more = 1 + gen.below(dice < 48 ? 20 : 400);
            for (unsigned k = 0; k < more; ++k) {
                fresh.push_back(gen.below(3) == 0 && n > 0 ? model.items()[index(n)] : gen.text());
            }
            list.addAll(std::vector<std::u32string_view>(fresh.begin(), fresh.end()));
            for (const std::u32string& t : fresh)
                model.add(t);
        } else if (dice < 60) {
            const std::u32string needle = gen.needle(model.items());
            const int from = static_cast<int>(gen.below(n + 20)) - 10;
            ASSERT_EQ(list.findContaining(from, needle), model.findContaining(from, needle))
                << where() << " from " << from;
        } else if (dice < 99 || phase != 2) {
            // Deletions: anywhere, at the end, or a run at one place (which empties chunks).
            const unsigned how = gen.below(3);
            const std::size_t i0 = how == 0 ? index(n) : how == 1 ? n - 1 : index(n);
            std::size_t i = i0;
            const unsigned run = how == 2 ? 1 + gen.below(phase == 2 ? 600 : 40) : 1;
            for (unsigned k = 0; k < run && list.count() > 0; ++k) {
                i = std::min(i, static_cast<std::size_t>(list.count()) - 1);
                list.erase(static_cast<int>(i));
            }
            model.eraseRun(i0, run);
        } else {
            list.clear();
            model.clear();
        }
        ASSERT_EQ(list.count(), static_cast<int>(model.items().size())) << where();
        // A read at a random place after every change, so that the cached chunk is tried at
        // places it no longer holds.
        if (!model.items().empty()) {
            const std::size_t i = index(model.items().size());
            ASSERT_EQ(std::u32string(list.item(static_cast<int>(i))), model.items()[i])
                << where() << " item " << i;
        }
        if (op % 250 == 0) {
            ASSERT_EQ(Items(list), model.items()) << where();
        }
    }
    EXPECT_EQ(Items(list), model.items());
}

TEST(NumberedListModel, SortedListsDoWhatAPlainVectorDoes) {
    for (unsigned seed : {1u, 2u, 3u})
        RunAgainstModel(true, seed);
}

TEST(NumberedListModel, UnsortedListsDoWhatAPlainVectorDoes) {
    for (unsigned seed : {4u, 5u, 6u})
        RunAgainstModel(false, seed);
}

// Walking backwards and forwards over chunk boundaries, as @NEXT and SEEK do, after the chunks
// were split by inserts at one place and emptied by deletions.
TEST(NumberedListModel, ReadsAtChunkEdgesFollowInsertsAndDeletions) {
    NumberedList list(false);
    ModelList model(false);
    for (int i = 0; i < 3000; ++i) {
        std::u32string t(3, U'i');
        t[1] = static_cast<char32_t>(U'a' + i % 26);
        t[2] = static_cast<char32_t>(0x100 + i);
        list.add(t);
        model.add(t);
    }
    // Empty the chunk around item 600 from its end backwards, then read across the gap.
    for (int k = 0; k < 700; ++k) {
        const int i = 1200 - k;
        ASSERT_EQ(std::u32string(list.item(i - 1)), model.items()[static_cast<std::size_t>(i - 1)]);
        list.erase(i);
        model.erase(static_cast<std::size_t>(i));
        ASSERT_EQ(std::u32string(list.item(i - 1)), model.items()[static_cast<std::size_t>(i - 1)]);
        if (i < list.count()) {
            ASSERT_EQ(std::u32string(list.item(i)), model.items()[static_cast<std::size_t>(i)]);
        }
    }
    for (int i = list.count() - 1; i >= 0; --i)
        ASSERT_EQ(std::u32string(list.item(i)), model.items()[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(Items(list), model.items());
    EXPECT_EQ(list.findContaining(0, U"IA"), 0);
    const int last = model.findContaining(501, U"IB");
    EXPECT_EQ(list.findContaining(501, U"IB"), last);
    EXPECT_GT(last, 501);
}

}  // namespace
}  // namespace brenvik::desktop
