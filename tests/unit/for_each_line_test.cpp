#include "engine/for_each_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvik::engine {
namespace {

std::vector<std::u32string> Lines(std::u32string_view text) {
    std::vector<std::u32string> lines;
    ForEachLine(text, [&lines](std::u32string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(ForEachLine, EndsLinesAtCrLfLfOrCr) {
    const struct {
        std::u32string text;
        std::vector<std::u32string> lines;
    } cases[] = {
        {U"", {}},
        {U"a", {U"a"}},
        {U"a\r\nb\r\n", {U"a", U"b"}},
        {U"a\nb", {U"a", U"b"}},
        {U"a\rb\r", {U"a", U"b"}},
        {U"a\n\r\nb", {U"a", U"", U"b"}},
        {U"a\n\rb", {U"a", U"", U"b"}},  // LF CR is two line ends
        {U"\r\n", {U""}},
        {U"a\r", {U"a"}},
        {U"a\t b ", {U"a\t b "}},
    };
    int row = 0;
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.text), c.lines) << "case " << row++;
}

}  // namespace
}  // namespace brenvik::engine
