// The list of a numbered list slot: texts in the order they were put in, or kept sorted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik::platform {
class Collation;
}

namespace brenvik::desktop {

// Each item is a text of at most 255 characters, stored on its own, a byte per character when
// every character is below 256 (most texts), else four; the list holds pointers to them in
// chunks, so that inserting into a long sorted list moves a few hundred pointers at most.
class NumberedList {
  public:
    // A sorted list orders its items by collation (CompareListTexts; null: the code points).
    explicit NumberedList(bool sorted, const platform::Collation* collation = nullptr)
        : sorted_(sorted), collation_(collation) {}
    ~NumberedList();
    NumberedList(const NumberedList&) = delete;
    NumberedList& operator=(const NumberedList&) = delete;

    // Sorted lists keep their items in the order of CompareListTexts and hold no two items that
    // compare equal.
    bool sorted() const { return sorted_; }
    int count() const { return count_; }
    bool inRange(int index) const { return index >= 0 && index < count(); }

    // Item index (inRange).
    std::u32string item(int index) const;

    // Item index (inRange) becomes text; false for a sorted list, which keeps its items.
    bool put(int index, std::u32string_view text);

    // Unsorted: appends text. Sorted: inserts it at its place, found by binary search, unless an
    // item equal to it is there already.
    void add(std::u32string_view text);

    // The same as add of each text in turn, in one pass for a long sorted run.
    void addAll(const std::vector<std::u32string_view>& texts);

    // Removes item index (inRange).
    void erase(int index);
    void clear();

    // The first index from from on whose item holds needle, the letters a..z of the item taken
    // in upper case; -1 when none does. needle is upper-cased already and not empty.
    int findContaining(int from, std::u32string_view needle) const;

  private:
    // An item: its length and width (the bytes of a character, 1 or 4) in a header of
    // kHeaderBytes, then its characters, then for a sorted list the length of its sort key and
    // the key.
    using Block = unsigned char*;
    static constexpr std::size_t kHeaderBytes = 4;
    static Block Make(std::u32string_view text, const std::string* key);
    static std::string_view KeyOf(const unsigned char* b);
    static void Free(Block b) { delete[] b; }
    static std::size_t LengthOf(const unsigned char* b) { return b[0]; }
    static bool Wide(const unsigned char* b) { return b[1] != 0; }

    // An item with the first eight bytes of its sort key in front (0 in an unsorted list): most
    // comparisons of a sorted list are decided by them alone, without reading the items.
    struct Entry {
        std::uint64_t key;
        Block block;
    };
    Entry MakeEntry(std::u32string_view text) const;
    // CompareListTexts of the two items of a sorted list.
    static int Compare(const Entry& a, const Entry& b);

    // The items in chunks of at most kChunkMax, none empty, so that an insertion or deletion moves
    // one chunk's entries and the chunks' first indexes only.
    static constexpr std::size_t kChunkMax = 512;
    struct Chunk {
        std::vector<Entry> items;
    };
    // The chunk holding index (0 <= index < count), from the last chunk used when it holds it.
    std::size_t chunkOf(int index) const;
    Entry& at(int index);
    const Entry& at(int index) const;
    // Inserts e before index (0 <= index <= count).
    void insertAt(int index, Entry e);
    // The chunks made afresh from items in order.
    void rebuild(std::vector<Entry>& items);
    std::vector<Entry> flatten() const;

    bool sorted_;
    const platform::Collation* collation_;
    int count_ = 0;
    std::vector<Chunk> chunks_;
    std::vector<int> starts_;  // the index of each chunk's first item
    mutable std::size_t lastChunk_ = 0;
};

}  // namespace brenvik::desktop
