#include "core/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

const std::string FFFD = "\xEF\xBF\xBD";

// Well-formed text, and the ways UTF-8 goes wrong, each with what ValidUtf8 makes of it.
TEST(Utf8, ReplacesEachIllFormedPartByOneReplacementCharacter)
{
    const struct {
        const char* what;
        std::string text;
        std::string valid;
    } cases[] = {
        {"empty", "", ""},
        {"ASCII with a NUL", "a\0b"s, "a\0b"s},
        {"every length", "\x24\xC2\xA2\xE2\x82\xAC\xF0\x9F\x98\x80", "\x24\xC2\xA2\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"a stray continuation byte", "a\x80" "b", "a" + FFFD + "b"},
        {"a lead byte that never starts a sequence", "\xC0\xAF", FFFD + FFFD},
        {"a byte above F4", "\xF5\x80\x80\x80", FFFD + FFFD + FFFD + FFFD},
        {"a sequence cut short by ASCII", "\xE2\x82" "A", FFFD + "A"},
        {"a sequence cut short by the end", "x\xF0\x9F\x98", "x" + FFFD},
        {"an overlong three-byte form", "\xE0\x80\xAF", FFFD + FFFD + FFFD},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", FFFD + FFFD + FFFD + FFFD},
        {"a surrogate", "\xED\xA0\x80", FFFD + FFFD + FFFD},
        {"above U+10FFFF", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},
        {"Windows-1252 text", "caf\xE9", "caf" + FFFD},
        {"two lead bytes in a row", "\xC3\xC3\xA9", FFFD + "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ValidUtf8(c.text), c.valid);
        EXPECT_EQ(IsValidUtf8(c.text), c.valid == c.text);
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(c.text)), c.valid);
    }
}

TEST(Utf16, ConvertsToAndFromUtf8)
{
    const struct {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"empty", u"", ""},
        {"ASCII and a NUL", u"a\0b"s, "a\0b"s},
        {"accented", u"caf\u00E9", "caf\xC3\xA9"},
        {"Cyrillic", u"\u041F\u0440", "\xD0\x9F\xD1\x80"},
        {"the last unit below the surrogates and the first above", u"\uD7FF\uE000", "\xED\x9F\xBF\xEE\x80\x80"},
        {"a surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"the last code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Utf16, ReplacesUnpairedSurrogates)
{
    const struct {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"a high surrogate at the end", u"a\xD83D", "a" + FFFD},
        {"a high surrogate before a letter", u"\xD83Dx", FFFD + "x"},
        {"a low surrogate alone", u"\xDE00", FFFD},
        {"low before high", u"\xDE00\xD83D", FFFD + FFFD},
        {"two highs, then a low", u"\xD83D\xD83D\xDE00", FFFD + "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
}

}  // namespace
