#include "desktop/lists/numbered_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "desktop/lists/list_order.h"
#include "engine/text.h"

namespace brenvik::desktop {
namespace {

// Fewer texts than this are inserted one by one; more are sorted and merged in.
constexpr std::size_t kMergeAtLeast = 32;

// Whether the size characters at item hold needle, a..z taken in upper case.
template <class Char>
bool Contains(const Char* item, std::size_t size, std::u32string_view needle) {
    const std::size_t n = needle.size();
    if (size < n) return false;
    const char32_t first = needle[0];
    const std::size_t last = size - n;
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

// The block: the header (the length, whether wide), the characters, then (for an item of a
// sorted list) the length of its sort key in bytes and the key. A new[] of bytes is aligned for
// the four-byte characters that follow the header.
NumberedList::Block NumberedList::Make(std::u32string_view text, const std::string* key) {
    const std::size_t n = std::min<std::size_t>(text.size(), engine::kMaxText);
    text = text.substr(0, n);
    const bool wide = std::any_of(text.begin(), text.end(), [](char32_t c) { return c > 0xFF; });
    const std::size_t charBytes = wide ? n * sizeof(char32_t) : n;
    const std::size_t keyBytes = key != nullptr ? key->size() : 0;
    const std::size_t keyLength = key != nullptr ? sizeof(std::uint32_t) : 0;
    Block b = new unsigned char[kHeaderBytes + charBytes + keyLength + keyBytes];
    b[0] = static_cast<unsigned char>(n);
    b[1] = wide ? 1 : 0;
    b[2] = b[3] = 0;
    if (wide) {
        std::memcpy(b + kHeaderBytes, text.data(), charBytes);
    } else {
        std::transform(text.begin(), text.end(), b + kHeaderBytes,
                       [](char32_t c) { return static_cast<unsigned char>(c); });
    }
    if (key != nullptr) {
        const auto length = static_cast<std::uint32_t>(keyBytes);
        std::memcpy(b + kHeaderBytes + charBytes, &length, sizeof length);
        std::memcpy(b + kHeaderBytes + charBytes + sizeof length, key->data(), keyBytes);
    }
    return b;
}

std::string_view NumberedList::KeyOf(const unsigned char* b) {
    const std::size_t at = kHeaderBytes + LengthOf(b) * (Wide(b) ? sizeof(char32_t) : 1);
    std::uint32_t length = 0;
    std::memcpy(&length, b + at, sizeof length);
    return {reinterpret_cast<const char*>(b + at + sizeof length), length};
}

std::u32string NumberedList::item(int index) const {
    const unsigned char* b = at(index).block;
    const std::size_t n = LengthOf(b);
    if (Wide(b)) return {reinterpret_cast<const char32_t*>(b + kHeaderBytes), n};
    return std::u32string(b + kHeaderBytes, b + kHeaderBytes + n);
}

// The entry's key holds the first eight bytes of the sort key, from the top, 0 after its end. A
// sort key's bytes beyond them are never less than the 0 they stand for, so keys that differ
// order as the whole sort keys do.
NumberedList::Entry NumberedList::MakeEntry(std::u32string_view text) const {
    if (!sorted_) return Entry{0, Make(text, nullptr)};
    thread_local std::string key;
    ListSortKey(collation_, text, key);
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(key.size(), 8); ++i)
        prefix |= std::uint64_t{static_cast<unsigned char>(key[i])} << (56 - 8 * i);
    return Entry{prefix, Make(text, &key)};
}

int NumberedList::Compare(const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key ? -1 : 1;
    const int c = KeyOf(a.block).compare(KeyOf(b.block));
    return (c > 0) - (c < 0);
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
    if (index == count_ && chunks_.back().items.size() >= kChunkMax) {
        // Items added at the end fill a chunk of their own: appended texts leave every chunk full.
        Chunk fresh;
        fresh.items.reserve(kChunkMax);
        fresh.items.push_back(e);
        starts_.push_back(count_);
        chunks_.push_back(std::move(fresh));
        ++count_;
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
        items.shrink_to_fit();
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
            const unsigned char* b = items[i].block;
            const bool found = Wide(b)
                                   ? Contains(reinterpret_cast<const char32_t*>(b + kHeaderBytes),
                                              LengthOf(b), needle)
                                   : Contains(b + kHeaderBytes, LengthOf(b), needle);
            if (found) return starts_[k] + static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace brenvik::desktop
