#include "engine/text_codec.h"

#include <gtest/gtest.h>

#include "platform/utf8.h"

namespace brenvik::engine {
namespace {

TEST(TextCodec, ValidUtf8IsDecodedAsUtf8) {
    EXPECT_EQ(DecodeExternal("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"),
              U"caf\u00e9 \u20ac \U0001F600");
    // The explicit length keeps the NUL and the b; built from the bare literal, both strings would
    // end after the a.
    EXPECT_EQ(DecodeExternal(std::string("a\0b", 3)), std::u32string(U"a\0b", 3));
}

TEST(TextCodec, InvalidUtf8IsReadAsWindows1252) {
    struct Case {
        std::string bytes;
        std::u32string text;
    };
    const Case cases[] = {
        {"caf\xe9", U"caf\u00e9"},                    // Latin-1 e acute
        {"\x80 \x93q\x94", U"\u20ac \u201cq\u201d"},  // euro sign and curly quotes
        {"\xc0\xaf", U"\u00c0\u00af"},                // overlong slash
        {"\xed\xa0\x80", U"\u00ed\u00a0\u20ac"},      // a UTF-16 surrogate
        {"\xe2\x82", U"\u00e2\u201a"},                // cut sequence
        {"\x81\x8d", U"\u0081\u008d"},                // unassigned codes keep their value
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeExternal(c.bytes), c.text) << c.bytes;
}

TEST(TextCodec, EncodeRoundTrips) {
    const std::u32string text = U"a\u00e9\u20ac\U0001F600\0z";
    EXPECT_EQ(DecodeExternal(EncodeUtf8(text)), text);
    // Fixed bytes catch a mistake that both directions share, which a round trip would hide: 0xE9
    // splits into 0xC0|0x03 and 0x80|0x29.
    EXPECT_EQ(EncodeUtf8(U"\u00e9"), "\xc3\xa9");
}

TEST(TextCodec, AFileDropsItsByteOrderMarkOnly) {
    EXPECT_EQ(DecodeFile("\xEF\xBB\xBFINFO \xc3\xa9"), U"INFO \u00e9");
    EXPECT_EQ(DecodeFile("INFO \xEF\xBB\xBF"), U"INFO \uFEFF");  // only in front
    // The mark is itself valid UTF-8, so it must be gone before the rest is judged; otherwise its
    // three bytes would show up as Windows-1252 characters.
    EXPECT_EQ(DecodeFile("\xEF\xBB\xBF\xe9"), U"\u00e9");        // then Windows-1252
    EXPECT_EQ(DecodeFile(""), U"");
}

// Names keep every byte: what is not UTF-8 becomes an escaped byte per byte, written back as
// that byte, so the Latin-1 "caf\xe9" and the UTF-8 "caf\xc3\xa9" stay two names.
TEST(TextCodec, NamesThatAreNotUtf8RoundTripByteForByte) {
    struct Case {
        std::string bytes;
        std::u32string text;
    };
    const Case cases[] = {
        {"caf\xc3\xa9", U"caf\u00e9"},
        {"caf\xe9", U"caf\xdce9"},
        {"\xc3\xa9\xe9", U"\u00e9\xdce9"},
        {"\xff\xfe", U"\xdcff\xdcfe"},
        {"a\xc3", U"a\xdcc3"},                    // cut short
        {"\xc0\xaf", U"\xdcc0\xdcaf"},            // overlong
        {"\xed\xb3\xa9", U"\xdced\xdcb3\xdca9"},  // an encoded surrogate
        {"\xf0\x9f\x98\x80\x80", U"\U0001F600\xdc80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DecodeName(c.bytes), c.text);
        EXPECT_EQ(EncodeUtf8(DecodeName(c.bytes)), c.bytes);
        EXPECT_EQ(EncodeUtf8(TextFromUtf8(c.bytes).view()), c.bytes);
    }
    EXPECT_NE(TextFromUtf8("caf\xe9"), TextFromUtf8("caf\xc3\xa9"));
    // Surrogates other than escaped bytes still go out as U+FFFD.
    EXPECT_EQ(EncodeUtf8(std::u32string{0xDC7F, 0xDD00}), "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(TextCodec, TextFromUtf8KeepsTheFirst255Characters) {
    const Text t = TextFromUtf8(std::string(300, 'q'));
    EXPECT_EQ(t.size(), kMaxText);
}

}  // namespace
}  // namespace brenvik::engine

namespace brenvik::platform {
namespace {

// X11's STRING texts: Latin-1 in, UTF-8 out, and back with "?" for what Latin-1 cannot hold.
TEST(Utf8, Latin1ConvertsBothWays) {
    struct Case {
        std::string latin1;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xe9", "caf\xc3\xa9"},
        {std::string("\x00\xff", 2), std::string("\x00\xc3\xbf", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::FromLatin1(c.latin1), c.utf8) << c.latin1;
        EXPECT_EQ(utf8::ToLatin1(c.utf8), c.latin1) << c.latin1;
    }
    // A well-formed character gives one "?" whatever its byte count, while the overlong pair below
    // gives one for each byte.
    EXPECT_EQ(utf8::ToLatin1("\xe2\x82\xac \xf0\x9f\x98\x80"), "? ?");  // above U+00FF
    EXPECT_EQ(utf8::ToLatin1("a\xc3"), "a?");                           // cut short
    EXPECT_EQ(utf8::ToLatin1("\xc0\xaf"), "??");                        // overlong
}

TEST(Utf8, EncodesWhatCannotBeUtf8AsTheReplacementCharacter) {
    EXPECT_EQ(utf8::Encode(U"a\U0010FFFF"), "a\xf4\x8f\xbf\xbf");
    // Built from numbers because a literal cannot spell a surrogate or a value above U+10FFFF.
    EXPECT_EQ(utf8::Encode(std::u32string{0xD800, 0x110000}), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace brenvik::platform
