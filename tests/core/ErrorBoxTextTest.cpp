#include "core/ErrorBoxText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BoxCase {
    std::string message;
    std::string expected;
};

TEST(ErrorBoxText, AddsAFullStopAfterCharactersAboveIt)
{
    const BoxCase cases[] = {
        {"", ""},
        {"abc", "abc."},
        {"5", "5."},
        {"/", "/."},  // 0x2F, just above '.'
        {"x)", "x)"},
        {".", "."},
        {"Fin...", "Fin..."},
        {"-", "-"},  // 0x2D, just below '.'
        {"!", "!"},
        {",", ","},
        {"a ", "a "},
        {"a\n", "a\n"},
        {"a\x7F", "a\x7F."},
        {"\x80", "\x80."},
        {"\xE9", "\xE9."},
        {"\xFF", "\xFF."},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.expected);
    }
}

}  // namespace
