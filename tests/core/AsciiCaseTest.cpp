#include "core/AsciiCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Lower = "abcdefghijklmnopqrstuvwxyz";
const std::string Upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string AllBytesExceptLetters()
{
    std::string bytes;
    for (int b = 0; b <= 0xFF; ++b) {
        const char c = static_cast<char>(b);
        if (Lower.find(c) == std::string::npos && Upper.find(c) == std::string::npos)
            bytes += c;
    }
    return bytes;
}

TEST(AsciiCase, ConvertsAsciiLetters)
{
    EXPECT_EQ(UpperCase(Lower), Upper);
    EXPECT_EQ(LowerCase(Upper), Lower);
    EXPECT_EQ(UpperCase(Upper), Upper);
    EXPECT_EQ(LowerCase(Lower), Lower);
}

TEST(AsciiCase, LeavesEveryOtherByteAsItIs)
{
    const std::string others = AllBytesExceptLetters();
    ASSERT_EQ(others.size(), 256u - 52u);
    EXPECT_EQ(UpperCase(others), others);
    EXPECT_EQ(LowerCase(others), others);
}

TEST(AsciiCase, ConvertsLettersAmongOtherBytes)
{
    struct CaseRow {
        std::string text;
        std::string upper;
        std::string lower;
    };
    const CaseRow rows[] = {
        {"", "", ""},
        {"Zemko.exe", "ZEMKO.EXE", "zemko.exe"},
        {"\xE9t\xE9 \xC9T\xC9", "\xE9T\xE9 \xC9T\xC9", "\xE9t\xE9 \xC9t\xC9"},
        {"@[`{", "@[`{", "@[`{"},
    };
    for (const CaseRow& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(UpperCase(row.text), row.upper);
        EXPECT_EQ(LowerCase(row.text), row.lower);
    }
}

}  // namespace
