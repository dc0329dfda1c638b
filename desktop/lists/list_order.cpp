/*
 * Reduces texts to byte keys that give sorted lists their order, and folds the case of single
 * characters. CompareListTexts() builds both keys through ListSortKey(), so its answer agrees with
 * stored keys only if they came from the same collation.
 */
#include "desktop/lists/list_order.h"

#include <algorithm>

#include "engine/text.h"
#include "platform/collation.h"

namespace brenvik::desktop {

char32_t FoldCase(char32_t c) {
    if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    // Capitals lie 32 below their small letters: C9 becomes E9. D7 is the multiplication sign, not
    // a letter.
    if (c < 0x100) return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 32 : c;
    switch (c) {
        case 0x160:  // Š
        case 0x152:  // Œ
        case 0x17D:  // Ž
            return c + 1;
        case 0x178:  // Ÿ
            return 0xFF;
        default:
            return c;
    }
}

void ListSortKey(const platform::Collation* collation, std::u32string_view text, std::string& key) {
    text = text.substr(0, std::min<std::size_t>(text.size(), engine::kMaxText));
    if (collation != nullptr) {
        collation->sortKey(text, key);
    } else {
        platform::CodePointSortKey(text, key);
    }
}

int CompareListTexts(const platform::Collation* collation, std::u32string_view a,
                     std::u32string_view b) {
    std::string ka;
    std::string kb;
    ListSortKey(collation, a, ka);
    ListSortKey(collation, b, kb);
    const int c = ka.compare(kb);
    return (c > 0) - (c < 0);
}

}  // namespace brenvik::desktop
