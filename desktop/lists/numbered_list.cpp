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

// The key holds FoldCase of the first eight characters, a byte each from the top, 0 after the
// end, and 0xFF for a character that folds to 0xFF or above. Keys that differ decide the order,
// unless a 0xFF byte stands before the difference, where the characters may still differ. (A 0
// byte, the end or a character 0, orders as the end does: before anything that goes on.)
NumberedList::Entry NumberedList::MakeEntry(std::u32string_view text) {
    std::uint64_t key = 0;
    const std::size_t n = std::min<std::size_t>(text.size(), 8);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t c = std::min<char32_t>(FoldCase(text[i]), 0xFF);
        key |= c << (56 - 8 * i);
    }
    return Entry{key, Make(text)};
}

int NumberedList::Compare(const Entry& a, const Entry& b) {
    const std::uint64_t diff = a.key ^ b.key;
    if (diff != 0) {
        const int same = __builtin_clzll(diff) / 8;  // bytes before the first that differs
        bool decided = true;
        for (int i = 0; i < same; ++i) {
            if (((a.key >> (56 - 8 * i)) & 0xFF) == 0xFF) decided = false;
        }
        if (decided) return a.key < b.key ? -1 : 1;
    }
    return CompareListTexts(View(a.block), View(b.block));
}

std::size_t NumberedList::chunkOf(int index) const {
    const std::size_t k = lastChunk_;
    if (k < chunks_.size() && index >= starts_[k] &&
        index < starts_[k] + static_cast<int>(chunks_[k].items.size())) {
        return k;
    }
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), index);
    lastChunk_ = static_cast<std::size_t>(it - starts_.begin()) - 1;
    return lastChunk_;
}

NumberedList::Entry& NumberedList::at(int index) {
    const std::size_t k = chunkOf(index);
    return chunks_[k].items[static_cast<std::size_t>(index - starts_[k])];
}

const NumberedList::Entry& NumberedList::at(int index) const {
    const std::size_t k = chunkOf(index);
    return chunks_[k].items[static_cast<std::size_t>(index - starts_[k])];
}

void NumberedList::insertAt(int index, Entry e) {
    if (chunks_.empty()) {
        chunks_.push_back(Chunk{{e}});
        starts_.push_back(0);
        count_ = 1;
        return;
    }
    const std::size_t k = index == count_ ? chunks_.size() - 1 : chunkOf(index);
    std::vector<Entry>& items = chunks_[k].items;
    items.insert(items.begin() + (index - starts_[k]), e);
    for (std::size_t j = k + 1; j < starts_.size(); ++j)
        ++starts_[j];
    ++count_;
    if (items.size() > kChunkMax) {
        // Split in halves; the second half becomes a chunk of its own after this one.
        const auto half = static_cast<std::ptrdiff_t>(items.size() / 2);
        Chunk second{std::vector<Entry>(items.begin() + half, items.end())};
        items.resize(static_cast<std::size_t>(half));
        const int start = starts_[k] + static_cast<int>(half);
        const auto after = static_cast<std::ptrdiff_t>(k) + 1;
        chunks_.insert(chunks_.begin() + after, std::move(second));
        starts_.insert(starts_.begin() + after, start);
    }
}

void NumberedList::rebuild(std::vector<Entry>& items) {
    chunks_.clear();
    starts_.clear();
    lastChunk_ = 0;
    count_ = static_cast<int>(items.size());
    const std::size_t fill = kChunkMax / 2;
    for (std::size_t i = 0; i < items.size(); i += fill) {
        const auto from = items.begin() + static_cast<std::ptrdiff_t>(i);
        const auto to =
            items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), i + fill));
        chunks_.push_back(Chunk{std::vector<Entry>(from, to)});
        starts_.push_back(static_cast<int>(i));
    }
    items.clear();
}

std::vector<NumberedList::Entry> NumberedList::flatten() const {
    std::vector<Entry> all;
    all.reserve(static_cast<std::size_t>(count_));
    for (const Chunk& c : chunks_)
        all.insert(all.end(), c.items.begin(), c.items.end());
    return all;
}

bool NumberedList::put(int index, std::u32string_view text) {
    if (sorted_) return false;
    Entry& slot = at(index);
    const Entry e = MakeEntry(text);
    Free(slot.block);
    slot = e;
    return true;
}

void NumberedList::add(std::u32string_view text) {
    const Entry e = MakeEntry(text);
    if (!sorted_) {
        insertAt(count_, e);
        return;
    }
    // The first chunk whose last item does not sort before text, then the place inside it.
    const auto chunk = std::lower_bound(
        chunks_.begin(), chunks_.end(), e,
        [](const Chunk& c, const Entry& t) { return Compare(c.items.back(), t) < 0; });
    if (chunk == chunks_.end()) {
        insertAt(count_, e);
        return;
    }
    const auto at =
        std::lower_bound(chunk->items.begin(), chunk->items.end(), e,
                         [](const Entry& item, const Entry& t) { return Compare(item, t) < 0; });
    // at is an item: the chunk's last item does not sort before text.
    if (Compare(*at, e) == 0) {
        Free(e.block);
        return;
    }
    const std::size_t k = static_cast<std::size_t>(chunk - chunks_.begin());
    lastChunk_ = k;
    insertAt(starts_[k] + static_cast<int>(at - chunk->items.begin()), e);
}

void NumberedList::addAll(const std::vector<std::u32string_view>& texts) {
    if (!sorted_ || texts.size() < kMergeAtLeast) {
        for (std::u32string_view t : texts)
            add(t);
        return;
    }
    // The new texts in order, each equal run down to its first text (as adding them one by one
    // keeps the first), then merged with the items, which win over equal new texts.
    std::vector<Entry> fresh;
    fresh.reserve(texts.size());
    for (std::u32string_view t : texts)
        fresh.push_back(MakeEntry(t));
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const Entry& a, const Entry& b) { return Compare(a, b) < 0; });
    const std::vector<Entry> items = flatten();
    std::vector<Entry> merged;
    merged.reserve(items.size() + fresh.size());
    std::size_t i = 0;
    for (std::size_t j = 0; j < fresh.size(); ++j) {
        if (j > 0 && Compare(fresh[j - 1], fresh[j]) == 0) {
            Free(fresh[j].block);
            fresh[j] = fresh[j - 1];  // the kept one stands for the run
            continue;
        }
        int c = -1;
        while (i < items.size() && (c = Compare(items[i], fresh[j])) < 0)
            merged.push_back(items[i++]);
        if (i < items.size() && c == 0) {
            Free(fresh[j].block);
            fresh[j] = items[i];
        } else {
            merged.push_back(fresh[j]);
        }
    }
    while (i < items.size())
        merged.push_back(items[i++]);
    rebuild(merged);
}

void NumberedList::erase(int index) {
    const std::size_t k = chunkOf(index);
    std::vector<Entry>& items = chunks_[k].items;
    const auto it = items.begin() + (index - starts_[k]);
    Free(it->block);
    items.erase(it);
    for (std::size_t j = k + 1; j < starts_.size(); ++j)
        --starts_[j];
    --count_;
    if (items.empty()) {
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(k));
        starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(k));
        lastChunk_ = 0;
    }
}

void NumberedList::clear() {
    for (const Chunk& c : chunks_) {
        for (const Entry& e : c.items)
            Free(e.block);
    }
    chunks_.clear();
    starts_.clear();
    count_ = 0;
    lastChunk_ = 0;
}

int NumberedList::findContaining(int from, std::u32string_view needle) const {
    from = std::max(from, 0);
    if (from >= count_) return -1;
    for (std::size_t k = chunkOf(from); k < chunks_.size(); ++k) {
        const std::vector<Entry>& items = chunks_[k].items;
        for (std::size_t i = static_cast<std::size_t>(std::max(from - starts_[k], 0));
             i < items.size(); ++i) {
            if (Contains(View(items[i].block), needle)) return starts_[k] + static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace brenvik::desktop
