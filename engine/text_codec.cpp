#include "engine/text_codec.h"

#include "platform/utf8.h"

namespace brenvik::engine {
namespace {

// Windows-1252 codes 0x80..0x9F; the unassigned ones keep their own value.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    return platform::utf8::IsValid(bytes);
}

std::u32string DecodeWindows1252(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only 0x80..0x9F need the table: 0x80 becomes U+20AC, while 0xE9 is already its own code
        // point.
        out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
    }
    return out;
}

std::u32string DecodeExternal(std::string_view bytes) {
    std::u32string out;
    // One malformed sequence sends the entire input to the fallback, which starts from a fresh
    // string, so nothing decoded before the failure is kept.
    if (!platform::utf8::Decode(bytes, out)) return DecodeWindows1252(bytes);
    return out;
}

std::u32string DecodeFile(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // The mark goes before the encoding is chosen, so it is dropped even when the rest turns out
    // to be Windows-1252.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    return DecodeExternal(bytes);
}

std::string EncodeUtf8(std::u32string_view text) {
    return platform::utf8::Encode(text);
}

std::string AsUtf8(std::string bytes) {
    if (IsValidUtf8(bytes)) return bytes;
    return EncodeUtf8(DecodeWindows1252(bytes));
}

std::u32string DecodeName(std::string_view bytes) {
    return platform::utf8::DecodeEscaping(bytes);
}

Text TextFromUtf8(std::string_view bytes) {
    return Text(DecodeName(bytes));
}

}  // namespace brenvik::engine
