#include "core/IntConvert.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace std::string_literals;

namespace {

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

struct ValidCase {
    std::string text;
    std::int32_t expected;
};

TEST(StrToInt, ConvertsDecimalText)
{
    const ValidCase cases[] = {
        {"0", 0},
        {"00", 0},
        {"-0", 0},
        {"+0", 0},
        {"7", 7},
        {"+7", 7},
        {"-7", -7},
        {"010", 10},
        {"  42", 42},
        {" -42", -42},
        {"2147483647", Max},
        {"-2147483648", Min},
        {"-2147483647", Min + 1},
        {"00000000000000000002147483647", Max},
        {"-00000000000000000002147483648", Min},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.expected);
    }
}

TEST(StrToInt, ConvertsHexadecimalText)
{
    const ValidCase cases[] = {
        {"$0", 0},
        {"$ff", 255},
        {"$FF", 255},
        {"$fF", 255},
        {"$abcdef", 0xABCDEF},
        {"x1A", 26},
        {"X1a", 26},
        {"0x10", 16},
        {"0X10", 16},
        {"0x00000000", 0},
        {"   $10", 16},
        {"$7FFFFFFF", Max},
        {"$FFFFFFFF", -1},
        {"x80000000", Min},
        {"$80000001", Min + 1},
        {"$000000001", 1},
        {"$0000000000FFFFFFFF", -1},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.expected);
    }
}

TEST(StrToInt, RejectsInvalidTextNamingItInTheMessage)
{
    const std::string cases[] = {
        // nothing to convert
        "", " ", "   ", "+", "-", "$", "x", "X", "0x", "0X", " x",
        // sign in the wrong place
        "-$10", "+x1", "-0x1", "- 1", "+-1", "--1", "$-1", "1-",
        // something after the number, or before it other than spaces
        "1 ", "1\t", "\t1", "1a", "12x", "1.0", "1e3", "0x1 ", "$ 1", "1\0"s, "00x1", "$0x1",
        "0$1",
        // not digits
        "a", "$G", "0xg", "\xB9", "\xFF",
        // out of range
        "2147483648", "-2147483649", "4294967295", "4294967296", "-4294967296",
        "99999999999999999999999999", "-99999999999999999999999999", "$100000000",
        "x0100000000", "$FFFFFFFFF",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        try {
            StrToInt(text);
            ADD_FAILURE() << "no EConvertError";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + text + "' n'est pas une valeur entière correcte");
        }
    }
}

}  // namespace
