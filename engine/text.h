// The language's one value type: a text of at most 255 characters.
//
// A character is a Unicode code point; codes 0..255 are Latin-1, so single-byte rules (character
// codes, upper-casing of a..z only) hold as written. A Text lives in place, without heap memory:
// copying one copies only the characters in use, and every operation that would grow it past 255
// characters cuts the end off instead of failing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brenvik::engine {

// Longest text the language holds; longer results are cut, never rejected.
inline constexpr int kMaxText = 255;

// The blank of the language: the space character only (a tab is an ordinary character).
inline constexpr char32_t kBlank = U' ';

// Moves more than eight characters (the ranges may overlap). Out of line on purpose: inlined,
// the compiler knows that a text holds at most 255 characters and copies with "rep movs", whose
// start-up costs more than the library's copy of a whole short text.
void MoveManyChars(char32_t* to, const char32_t* from, int n);

// Moves n characters from from to to (the ranges may overlap). Most moves are of a few
// characters (a variable's value, a function's result, the rest of a short line); those are done
// here with every load before the first store.
//
// GCC 12 warns about the four-character branch when it inlines a move from a literal of two or
// three characters, a branch that such a move never takes (-Warray-bounds); the warning is off
// for this function only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
inline void MoveChars(char32_t* to, const char32_t* from, int n) {
    if (n <= 0) return;
    if (n > 8) {
        MoveManyChars(to, from, n);
    } else if (n >= 4) {
        char32_t head[4];
        char32_t tail[4];
        std::memcpy(head, from, sizeof head);
        std::memcpy(tail, from + n - 4, sizeof tail);
        std::memcpy(to, head, sizeof head);
        std::memcpy(to + n - 4, tail, sizeof tail);
    } else {
        const char32_t first = from[0];
        const char32_t middle = from[n / 2];
        const char32_t last = from[n - 1];
        to[0] = first;
        to[n / 2] = middle;
        to[n - 1] = last;
    }
}
#pragma GCC diagnostic pop

// Upper case of one character: only the letters a..z change.
constexpr char32_t UpperChar(char32_t c) {
    return (c >= U'a' && c <= U'z') ? c - 32 : c;
}

// The value of a hexadecimal digit (0..9, A..F, a..f), or -1 for any other character.
constexpr int HexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    return -1;
}

class Text {
  public:
    Text() : len_(0) {}
    Text(std::u32string_view s) : len_(0) { assign(s); }  // NOLINT: implicit by design
    Text(const Text& other) : len_(other.len_) { MoveChars(buf_, other.buf_, len_); }
    Text& operator=(const Text& other) {
        len_ = other.len_;
        MoveChars(buf_, other.buf_, len_);
        return *this;
    }

    // A text of the bytes of s, each taken as a Latin-1 character (for ASCII literals).
    static Text FromLatin1(std::string_view s) {
        Text t;
        t.len_ = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), kMaxText));
        for (int i = 0; i < t.len_; ++i)
            t.buf_[i] = static_cast<unsigned char>(s[i]);
        return t;
    }

    int size() const { return len_; }
    bool empty() const { return len_ == 0; }
    const char32_t* data() const { return buf_; }
    char32_t* data() { return buf_; }
    const char32_t* begin() const { return buf_; }
    const char32_t* end() const { return buf_ + len_; }
    char32_t operator[](int i) const { return buf_[i]; }
    char32_t& operator[](int i) { return buf_[i]; }
    std::u32string_view view() const { return {buf_, len_}; }
    operator std::u32string_view() const { return view(); }  // NOLINT: implicit by design

    void clear() { len_ = 0; }
    void assign(std::u32string_view s) {
        len_ = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), kMaxText));
        MoveChars(buf_, s.data(), len_);
    }
    void push_back(char32_t c) {
        if (len_ < kMaxText) buf_[len_++] = c;
    }
    void append(std::u32string_view s) {
        const int n = static_cast<int>(std::min<std::size_t>(s.size(), kMaxText - len_));
        MoveChars(buf_ + len_, s.data(), n);
        len_ = static_cast<std::uint8_t>(len_ + n);
    }
    // Keeps the first n characters (n no more than the length).
    void truncate(int n) {
        if (n < len_) len_ = static_cast<std::uint8_t>(std::max(n, 0));
    }
    // Removes n characters from the 0-based position pos on.
    void erase(int pos, int n) {
        if (pos < 0 || pos >= len_ || n <= 0) return;
        n = std::min(n, len_ - pos);
        MoveChars(buf_ + pos, buf_ + pos + n, len_ - pos - n);
        len_ = static_cast<std::uint8_t>(len_ - n);
    }
    // Inserts s before the 0-based position pos; whatever would pass the limit-th character (at
    // most the 255th) is lost, first of the text after pos, then of s itself.
    void insert(int pos, std::u32string_view s, int limit = kMaxText) {
        if (pos < 0 || pos > len_) return;
        const int ins = static_cast<int>(std::min<std::size_t>(s.size(), std::max(limit - pos, 0)));
        const int keep = std::max(std::min(len_ - pos, limit - pos - ins), 0);
        MoveChars(buf_ + pos + ins, buf_ + pos, keep);
        MoveChars(buf_ + pos, s.data(), ins);
        len_ = static_cast<std::uint8_t>(pos + ins + keep);
    }
    // erase(pos, n) followed by insert(pos, s, limit), moving the rest of the text only once. s
    // must not lie inside this text.
    void replace(int pos, int n, std::u32string_view s, int limit = kMaxText) {
        if (pos < 0 || pos >= len_ || n <= 0) {
            insert(pos, s, limit);
            return;
        }
        n = std::min(n, len_ - pos);
        const int ins = static_cast<int>(std::min<std::size_t>(s.size(), std::max(limit - pos, 0)));
        const int keep = std::max(std::min(len_ - pos - n, limit - pos - ins), 0);
        if (ins != n) MoveChars(buf_ + pos + ins, buf_ + pos + n, keep);
        MoveChars(buf_ + pos, s.data(), ins);
        len_ = static_cast<std::uint8_t>(pos + ins + keep);
    }
    Text substr(int pos, int n) const {
        Text t;
        if (pos < 0 || pos >= len_ || n <= 0) return t;
        t.len_ = static_cast<std::uint8_t>(std::min(n, len_ - pos));
        MoveChars(t.buf_, buf_ + pos, t.len_);
        return t;
    }
    void upper() {
        const int n = len_;  // a local: stores into buf_ would make the compiler reload len_
        for (int i = 0; i < n; ++i)
            buf_[i] = UpperChar(buf_[i]);
    }

    friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
    friend bool operator==(const Text& a, std::u32string_view b) { return a.view() == b; }

  private:
    char32_t buf_[kMaxText];
    std::uint8_t len_;
};

// s without its leading blanks (code 32 only: a tab is an ordinary character).
constexpr std::u32string_view SkipBlanks(std::u32string_view s) {
    while (!s.empty() && s.front() == kBlank)
        s.remove_prefix(1);
    return s;
}

// s without its trailing blanks.
constexpr std::u32string_view TrimTrailingBlanks(std::u32string_view s) {
    while (!s.empty() && s.back() == kBlank)
        s.remove_suffix(1);
    return s;
}

// s without leading and trailing blanks.
constexpr std::u32string_view TrimBlanks(std::u32string_view s) {
    return TrimTrailingBlanks(SkipBlanks(s));
}

// The text up to its first character 0, cut to max characters: what a name passed on as a
// zero-terminated buffer of max characters keeps of it.
Text CutAtNul(const Text& text, int max);

// Decimal text of a signed 32-bit integer, "-" for negative values, no padding.
Text IntToText(std::int32_t n);

// The value of an integer text, or nothing: leading blanks, an optional sign, then decimal digits
// or "$" and hexadecimal digits (a 32-bit pattern), nothing after the digits, and a value that
// fits a signed 32-bit integer. The empty text is not an integer text.
bool ParseIntegerText(std::u32string_view s, std::int32_t& value);

// 0 for the empty text, the value of an integer text, and -32767 for every other text.
std::int32_t TextToInt(std::u32string_view s);

// The value of the text -32767 that TextToInt gives for a text that is not a number.
inline constexpr std::int32_t kNotANumber = -32767;

}  // namespace brenvik::engine
