#include "core/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

const std::string FFFD = "\xEF\xBF\xBD";

// Stands for the system's code page: marks what it was given, so that a test sees both that the
// bytes went there and which bytes they were.
std::string FromAnsiMarked(std::string_view text)
{
    return "ANSI[" + std::string(text) + "]";
}

TEST(DecodeText, ReadsEachEncodingByItsMarkOrByWhetherItIsUtf8)
{
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"an empty file", "", ""},
        {"ASCII", "/500\r\nC:\\A.EXE\n", "/500\r\nC:\\A.EXE\n"},
        {"UTF-8 without a mark", "C:\\caf\xC3\xA9\\P.EXE", "C:\\caf\xC3\xA9\\P.EXE"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n", "caf\xC3\xA9\r\n"},
        {"only a UTF-8 mark", "\xEF\xBB\xBF", ""},
        {"a UTF-8 mark twice: the second is text", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},
        {"a UTF-8 mark cut short is no mark", "\xEF\xBB" "a", "ANSI[\xEF\xBB" "a]"},
        {"a mark after a blank is no mark", " \xEF\xBB\xBF", " \xEF\xBB\xBF"},
        {"UTF-8 with a mark and an ill-formed byte", "\xEF\xBB\xBF" "caf\xE9", "caf" + FFFD},
        {"Windows-1252 without a mark", "caf\xE9\r\n", "ANSI[caf\xE9\r\n]"},
        {"code page 932: the second byte is a letter", "\x83\x63\x81\x5B\x83\x8B", "ANSI[\x83\x63\x81\x5B\x83\x8B]"},
        {"overlong UTF-8 without a mark", "\xC0\xAF", "ANSI[\xC0\xAF]"},
        {"UTF-8 cut short at the end", "a\xE2\x82", "ANSI[a\xE2\x82]"},
        {"without a mark, a NUL ends the text", "a\r\n\0\xE9"s, "a\r\n"},
        {"without a mark, only what comes before a NUL decides", "\xC3\xA9\0\xFF"s, "\xC3\xA9"},
        {"a NUL at the start", "\0a"s, ""},
        {"UTF-16 LE", "\xFF\xFE/\0" "5\0\r\0\n\0\xE9\0"s, "/5\r\n\xC3\xA9"},
        {"UTF-16 BE", "\xFE\xFF\0/\0" "5\0\r\0\n\0\xE9"s, "/5\r\n\xC3\xA9"},
        {"only a UTF-16 mark", "\xFF\xFE", ""},
        {"UTF-16 LE Cyrillic and Chinese", "\xFF\xFE\x1F\x04\x0B\x7A"s, "\xD0\x9F\xE7\xA8\x8B"},
        {"UTF-16 LE surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        {"UTF-16 LE unpaired surrogate", "\xFF\xFE\x3D\xD8" "a\0"s, FFFD + "a"},
        {"UTF-16 LE odd byte count", "\xFF\xFE" "a\0b"s, "a" + FFFD},
        {"UTF-16 keeps a NUL for the line reading to stop at", "\xFF\xFE" "a\0\0\0b\0"s, "a\0b"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeText(c.bytes, FromAnsiMarked), c.text);
    }
}

}  // namespace
