// UTF-8, the encoding of every text that crosses the program's boundary: one decoder and one
// encoder for all layers, and the conversion of Latin-1 bytes (X11's STRING type).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brenvik::platform::utf8 {

// Reads one well-formed sequence at bytes[i] into cp: its length, or 0 when it is malformed (a
// stray or missing continuation byte, an overlong form, a surrogate, a value above U+10FFFF).
inline int DecodeOne(std::string_view bytes, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    int n;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + static_cast<std::size_t>(n) > bytes.size()) return 0;
    for (int k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Whether bytes are well-formed UTF-8 as a whole.
inline bool IsValid(std::string_view bytes) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const int n = DecodeOne(bytes, i, cp);
        if (n == 0) return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

// The characters of well-formed UTF-8 into out; false, with out incomplete, when the bytes are
// not well-formed.
inline bool Decode(std::string_view bytes, std::u32string& out) {
    out.clear();
    out.reserve(bytes.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const int n = DecodeOne(bytes, i, cp);
        if (n == 0) return false;
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return true;
}

// A byte of a name that is not UTF-8 (0x80..0xFF) kept as a character: U+DC80..U+DCFF, lone
// low surrogates that no well-formed UTF-8 yields, as Python's "surrogateescape" does. Append
// writes the byte back, so that such a name goes out as it came in.
constexpr char32_t kEscapedByteBase = 0xDC00;

inline bool IsEscapedByte(char32_t c) {
    return c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF;
}

// Appends the UTF-8 bytes of c; an escaped byte (U+DC80..U+DCFF) is the byte itself; any other
// surrogate, and a value above U+10FFFF, becomes U+FFFD.
inline void Append(std::string& out, char32_t c) {
    if (IsEscapedByte(c)) {
        out.push_back(static_cast<char>(c - kEscapedByteBase));
        return;
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The characters of bytes, each well-formed sequence as its character and every other byte as
// an escaped byte (see kEscapedByteBase): Encode gives the same bytes back.
inline std::u32string DecodeEscaping(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const int n = DecodeOne(bytes, i, cp);
        if (n == 0) {
            out.push_back(kEscapedByteBase + static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<std::size_t>(n);
        }
    }
    return out;
}

// The UTF-8 bytes of the characters.
inline std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        Append(out, c);
    return out;
}

// Latin-1 bytes, each a character of its own code, as UTF-8.
inline std::string FromLatin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        Append(out, static_cast<unsigned char>(b));
    return out;
}

// UTF-8 as Latin-1 bytes: a character above U+00FF, and each byte of a malformed sequence,
// becomes "?".
inline std::string ToLatin1(std::string_view text) {
    std::string out;
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int n = DecodeOne(text, i, cp);
        out.push_back(n != 0 && cp <= 0xFF ? static_cast<char>(cp) : '?');
        i += static_cast<std::size_t>(n != 0 ? n : 1);
    }
    return out;
}

}  // namespace brenvik::platform::utf8
