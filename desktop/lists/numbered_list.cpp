#include "desktop/lists/numbered_list.h"

#include <algorithm>

#include "desktop/lists/list_order.h"
#include "engine/text.h"

namespace brenvik::desktop {
namespace {

// Fewer texts than this are inserted one by one; more are sorted and merged in.
constexpr std::size_t kMergeAtLeast = 32;

bool Contains(std::u32string_view item, std::u32string_view needle) {
    const std::size_t n = needle.size();
    if (item.size() < n) return false;
    const char32_t first = needle[0];
    const std::size_t last = item.size() - n;
    for (std::size_t s = 0; s <= last; ++s) {
        if (engine::UpperChar(item[s]) != first) continue;
        std::size_t k = 1;
        while (k < n && engine::UpperChar(item[s + k]) == needle[k])
            ++k;
        if (k == n) return true;
    }
    return false;
}

}  // namespace

NumberedList::~NumberedList() {
    clear();
}

NumberedList::Block NumberedList::Make(std::u32string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), engine::kMaxText);
    Block b = new char32_t[n + 1];
    b[0] = static_cast<char32_t>(n);
    std::copy_n(text.data(), n, b + 1);
    return b;
}

bool NumberedList::put(int index, std::u32string_view text) {
    if (sorted_) return false;
    Block b = Make(text);
    Free(items_[index]);
    items_[index] = b;
    return true;
}

void NumberedList::add(std::u32string_view text) {
    if (!sorted_) {
        items_.push_back(Make(text));
        return;
    }
    const auto at = std::lower_bound(items_.begin(), items_.end(), text,
                                     [](const char32_t* item, std::u32string_view t) {
                                         return CompareListTexts(View(item), t) < 0;
                                     });
    if (at != items_.end() && CompareListTexts(View(*at), text) == 0) return;
    items_.insert(at, Make(text));
}

void NumberedList::addAll(const std::vector<std::u32string_view>& texts) {
    if (!sorted_ || texts.size() < kMergeAtLeast) {
        items_.reserve(items_.size() + (sorted_ ? 0 : texts.size()));
        for (std::u32string_view t : texts)
            add(t);
        return;
    }
    // The new texts in order, each equal run down to its first text (as adding them one by one
    // keeps the first), then merged with the items, which win over equal new texts.
    std::vector<Block> fresh;
    fresh.reserve(texts.size());
    for (std::u32string_view t : texts)
        fresh.push_back(Make(t));
    std::stable_sort(fresh.begin(), fresh.end(), [](const char32_t* a, const char32_t* b) {
        return CompareListTexts(View(a), View(b)) < 0;
    });
    std::vector<Block> merged;
    merged.reserve(items_.size() + fresh.size());
    std::size_t i = 0;
    for (std::size_t j = 0; j < fresh.size(); ++j) {
        if (j > 0 && CompareListTexts(View(fresh[j - 1]), View(fresh[j])) == 0) {
            Free(fresh[j]);
            fresh[j] = fresh[j - 1];  // the kept one stands for the run
            continue;
        }
        int c = -1;
        while (i < items_.size() && (c = CompareListTexts(View(items_[i]), View(fresh[j]))) < 0)
            merged.push_back(items_[i++]);
        if (i < items_.size() && c == 0) {
            Free(fresh[j]);
            fresh[j] = items_[i];
        } else {
            merged.push_back(fresh[j]);
        }
    }
    while (i < items_.size())
        merged.push_back(items_[i++]);
    items_.swap(merged);
}

void NumberedList::erase(int index) {
    Free(items_[index]);
    items_.erase(items_.begin() + index);
}

void NumberedList::clear() {
    for (Block b : items_)
        Free(b);
    items_.clear();
}

int NumberedList::findContaining(int from, std::u32string_view needle) const {
    for (int i = std::max(from, 0); i < count(); ++i) {
        if (Contains(View(items_[i]), needle)) return i;
    }
    return -1;
}

}  // namespace brenvik::desktop
