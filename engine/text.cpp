#include "engine/text.h"

#include <cstring>

namespace brenvik::engine {

void MoveManyChars(char32_t* to, const char32_t* from, int n) {
    std::memmove(to, from, sizeof(char32_t) * static_cast<std::size_t>(n));
}

Text CutAtNul(const Text& text, int max) {
    Text t = text;
    const std::size_t nul = t.view().find(U'\0');
    if (nul != std::u32string_view::npos) t.truncate(static_cast<int>(nul));
    t.truncate(max);
    return t;
}

Text IntToText(std::int32_t n) {
    // Filled from the end, two digits at a time: a sign and at most ten digits.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char32_t chars[12];
    int first = 12;
    // Work on the magnitude as unsigned so that the most negative value has one too.
    std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    // For -1234 the first pass writes "34" at the end of chars and leaves m = 12; the two-digit
    // branch then puts "12" before it, and the sign goes in last.
    while (m >= 100) {
        const std::uint32_t pair = (m % 100) * 2;
        m /= 100;
        chars[--first] = static_cast<unsigned char>(kPairs[pair + 1]);
        chars[--first] = static_cast<unsigned char>(kPairs[pair]);
    }
    if (m >= 10) {
        chars[--first] = static_cast<unsigned char>(kPairs[m * 2 + 1]);
        chars[--first] = static_cast<unsigned char>(kPairs[m * 2]);
    } else {
        // Also the path for n = 0, which skips the loop and still yields "0".
        chars[--first] = U'0' + m;
    }
    if (n < 0) chars[--first] = U'-';
    return Text(std::u32string_view(chars + first, static_cast<std::size_t>(12 - first)));
}

bool ParseIntegerText(std::u32string_view s, std::int32_t& value) {
    // Most integer texts are a few decimal digits, perhaps after a minus: nine digits cannot
    // leave the 32-bit range, so they need no checks but the digits'.
    if (!s.empty() && s.size() <= 10) {
        std::size_t k = s[0] == U'-' ? 1 : 0;
        const std::size_t n = s.size() - k;
        if (n >= 1 && n <= 9) {
            std::int32_t v = 0;
            for (; k < s.size(); ++k) {
                const char32_t d = s[k] - U'0';
                if (d > 9) break;
                v = v * 10 + static_cast<std::int32_t>(d);
            }
            if (k == s.size()) {
                value = s[0] == U'-' ? -v : v;
                return true;
            }
        }
    }
    std::size_t i = s.size() - SkipBlanks(s).size();
    bool negative = false;
    if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) {
        negative = s[i] == U'-';
        ++i;
    }
    if (i >= s.size()) return false;
    if (s[i] == U'$') {
        ++i;
        if (i >= s.size()) return false;
        std::uint64_t pattern = 0;
        for (; i < s.size(); ++i) {
            const int d = HexDigitValue(s[i]);
            if (d < 0) return false;
            pattern = pattern * 16 + static_cast<std::uint64_t>(d);
            if (pattern > 0xFFFFFFFFull) return false;
        }
        const auto bits = static_cast<std::uint32_t>(pattern);
        value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    std::int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (c < U'0' || c > U'9') return false;
        magnitude = magnitude * 10 + static_cast<std::int64_t>(c - U'0');
        if (magnitude > 2147483648LL) return false;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v > 2147483647LL) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t TextToInt(std::u32string_view s) {
    if (s.empty()) return 0;
    std::int32_t v;
    return ParseIntegerText(s, v) ? v : kNotANumber;
}

}  // namespace brenvik::engine
