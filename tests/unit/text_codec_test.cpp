#include "engine/text_codec.h"

#include <gtest/gtest.h>

namespace brenvik::engine {
namespace {

TEST(TextCodec, ValidUtf8IsDecodedAsUtf8) {
    EXPECT_EQ(DecodeExternal("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"),
              U"caf\u00e9 \u20ac \U0001F600");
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
    EXPECT_EQ(EncodeUtf8(U"\u00e9"), "\xc3\xa9");
}

TEST(TextCodec, AFileDropsItsByteOrderMarkOnly) {
    EXPECT_EQ(DecodeFile("\xEF\xBB\xBFINFO \xc3\xa9"), U"INFO \u00e9");
    EXPECT_EQ(DecodeFile("INFO \xEF\xBB\xBF"), U"INFO \uFEFF");  // only in front
    EXPECT_EQ(DecodeFile("\xEF\xBB\xBF\xe9"), U"\u00e9");        // then Windows-1252
    EXPECT_EQ(DecodeFile(""), U"");
}

TEST(TextCodec, TextFromUtf8KeepsTheFirst255Characters) {
    const Text t = TextFromUtf8(std::string(300, 'q'));
    EXPECT_EQ(t.size(), kMaxText);
}

}  // namespace
}  // namespace brenvik::engine
