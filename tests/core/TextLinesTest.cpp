#include "core/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;

namespace {

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

struct SplitCase {
    std::string text;
    std::vector<std::string> expected;
};

TEST(ForEachLine, SplitsAtEveryKindOfLineEnd)
{
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r", {"a"}},
        {"a\r\n", {"a"}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\n", {"a", ""}},
        {"a\r\r\n", {"a", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {" a \t\n\tb ", {" a \t", "\tb "}},
        {"\xE9t\xE9\n\xFF\x80", {"\xE9t\xE9", "\xFF\x80"}},
        {"a\0b\nc"s, {"a"}},
        {"a\n\0b"s, {"a"}},
        {"\0a"s, {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(SplitLines(c.text), c.expected);
    }
}

}  // namespace
