#include "platform/icu/icu_collation.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <algorithm>

namespace brenvik::platform {
namespace {

// Appends c in UTF-8, whose byte order is the order of the code points.
void PutUtf8(char32_t c, std::string& key) {
    const auto byte = [&key](char32_t b) { key.push_back(static_cast<char>(b)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | ((c >> 18) & 0x07));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

// The texts of the language hold at most 255 characters.
constexpr std::size_t kMaxText = 255;
// Room for the collation key of most texts of 255 characters; a longer key is made on a second
// try with the size the first one asked for.
constexpr int32_t kKeyRoom = 1024;

}  // namespace

IcuCollation::IcuCollation() {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open("", &status);
    if (U_FAILURE(status)) {
        collator_ = nullptr;
        return;
    }
    ucol_setStrength(collator_, UCOL_SECONDARY);
    ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
}

IcuCollation::~IcuCollation() {
    if (collator_ != nullptr) ucol_close(collator_);
}

void IcuCollation::sortKey(std::u32string_view text, std::string& key) const {
    text = text.substr(0, std::min(text.size(), kMaxText));
    key.clear();
    if (collator_ != nullptr) {
        UChar units[2 * kMaxText];
        int32_t length = 0;
        for (const char32_t c : text) {
            if (c >= 0x10000 && c <= 0x10FFFF) {
                units[length++] = static_cast<UChar>(0xD7C0 + (c >> 10));
                units[length++] = static_cast<UChar>(0xDC00 | (c & 0x3FF));
            } else {
                units[length++] = static_cast<UChar>(c <= 0xFFFF ? c : 0xFFFD);
            }
        }
        // The key ends with its only 0 byte, so no key begins another: the folded text after it
        // decides only between texts whose keys are equal.
        key.resize(kKeyRoom);
        int32_t size = ucol_getSortKey(collator_, units, length,
                                       reinterpret_cast<uint8_t*>(key.data()), kKeyRoom);
        if (size > kKeyRoom) {
            key.resize(static_cast<std::size_t>(size));
            size = ucol_getSortKey(collator_, units, length, reinterpret_cast<uint8_t*>(key.data()),
                                   size);
        }
        key.resize(size > 0 && static_cast<std::size_t>(size) <= key.size()
                       ? static_cast<std::size_t>(size)
                       : 0);
    }
    for (const char32_t c : text) {
        PutUtf8(static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)),
                key);
    }
}

}  // namespace brenvik::platform
