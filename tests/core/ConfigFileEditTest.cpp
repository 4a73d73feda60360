#include "core/ConfigFileEdit.h"

#include "core/TextLines.h"
#include "core/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

using Lines = std::vector<std::string>;

// Stands for the system's code page: Latin-1, each byte the code point of its value, so that
// every character above U+00FF has no place in it.
std::string FromLatin1(std::string_view bytes)
{
    std::u16string units;
    for (const char byte : bytes) {
        units += static_cast<char16_t>(static_cast<unsigned char>(byte));
    }
    return Utf16ToUtf8(units);
}

std::optional<std::string> ToLatin1(std::string_view text)
{
    std::string bytes;
    for (const char16_t unit : Utf8ToUtf16(text)) {
        if (unit > 0xFF) {
            return std::nullopt;
        }
        bytes += static_cast<char>(unit);
    }
    return bytes;
}

const TAnsiCodec Latin1{FromLatin1, ToLatin1};

// The lines as Zemko reads them from the file.
Lines ReadLines(const std::string& bytes)
{
    Lines lines;
    ForEachLine(DecodeText(bytes, FromLatin1), [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

Lines Joined(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Whether `part` is `whole` with some of its lines left out, the others in their order.
bool IsSubsequence(const Lines& part, const Lines& whole)
{
    auto next = whole.begin();
    for (const std::string& line : part) {
        next = std::find(next, whole.end(), line);
        if (next == whole.end()) {
            return false;
        }
        ++next;
    }
    return true;
}

const std::string Mark = "\xEF\xBB\xBF";
const std::string LittleEndianMark = "\xFF\xFE";
const std::string BigEndianMark = "\xFE\xFF";
// "é" and "€": the first has a place in Latin-1, the second has none.
const std::string EAcute = "\xC3\xA9";
const std::string Euro = "\xE2\x82\xAC";

TEST(AddConfigLines, AddsTheLinesInTheFilesEncodingAndLineEnd)
{
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
        std::string expected;
    } cases[] = {
        {"an empty file", "", {"C:\\A.EXE"}, "C:\\A.EXE\r\n"},
        {"only UTF-8's mark", Mark, {"a"}, Mark + "a\r\n"},
        {"only UTF-16's mark", LittleEndianMark, {"a"}, LittleEndianMark + "a\0\r\0\n\0"s},
        {"UTF-8 with its mark", Mark + "x\r\n", {"caf" + EAcute}, Mark + "x\r\ncaf" + EAcute + "\r\n"},
        {"UTF-8 without a mark", "caf" + EAcute + "\n", {"b" + Euro}, "caf" + EAcute + "\nb" + Euro + "\n"},
        {"UTF-16 LE", LittleEndianMark + "x\0\r\0\n\0"s, {EAcute + Euro},
         LittleEndianMark + "x\0\r\0\n\0\xE9\0\xAC\x20\r\0\n\0"s},
        {"UTF-16 BE", BigEndianMark + "\0x\0\r\0\n"s, {EAcute + Euro},
         BigEndianMark + "\0x\0\r\0\n\0\xE9\x20\xAC\0\r\0\n"s},
        {"ANSI", "caf\xE9\r\n", {"na\xC3\xAFve", "b"}, "caf\xE9\r\nna\xEFve\r\nb\r\n"},
        {"a last line without a line end", "a\r\nb", {"c"}, "a\r\nb\r\nc\r\n"},
        {"a last UTF-16 line without a line end", LittleEndianMark + "a\0\n\0b\0"s, {"c"},
         LittleEndianMark + "a\0\n\0b\0\n\0c\0\n\0"s},
        {"LF only", "a\nb", {"c", "d"}, "a\nb\nc\nd\n"},
        {"CR only", "a\rb\r", {"c"}, "a\rb\rc\r"},
        {"the first line end decides", "a\nb\r\n", {"c"}, "a\nb\r\nc\n"},
        {"an empty first line after a lone CR", "a\nb\r", {"", "c"}, "a\nb\r\r\nc\n"},
        {"a single line without a line end", "a", {"b"}, "a\r\nb\r\n"},
        {"an empty line counts", "\r\n", {"b"}, "\r\nb\r\n"},
        {"a NUL: the lines come before it, the rest stays", "a\r\nb\0tail\xFF\r\n"s, {"c"},
         "a\r\nb\r\nc\r\n\0tail\xFF\r\n"s},
        {"a NUL first", "\0junk"s, {"c"}, "c\r\n\0junk"s},
        {"a line end after the NUL is not the file's", "a\0\n"s, {"b"}, "a\r\nb\r\n\0\n"s},
        {"a NUL after UTF-8's mark", Mark + "a\0b"s, {"c"}, Mark + "a\r\nc\r\n\0b"s},
        {"a NUL unit in UTF-16, the odd byte after it kept", LittleEndianMark + "a\0\0\0b"s, {"c"},
         LittleEndianMark + "a\0\r\0\n\0c\0\r\0\n\0\0\0b"s},
        {"UTF-8 cut short at the end stays one U+FFFD", Mark + "a\xE2\x82", {"b"}, Mark + "a\xE2\x82\r\nb\r\n"},
        {"an ill-formed line keeps a file without a mark UTF-8", "a\r\n", {"caf\xE9"},
         "a\r\ncaf\xEF\xBF\xBD\r\n"},
        {"U+FEFF first in a file without a mark", "", {Mark + "x"}, Mark + Mark + "x\r\n"},
        {"U+FEFF first after UTF-8's mark", Mark, {Mark + "x"}, Mark + Mark + "x\r\n"},
        {"U+FEFF on a later line", "a\n", {Mark + "x"}, "a\n" + Mark + "x\n"},
        {"no lines, no change", "a", {}, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = AddConfigLines(c.bytes, c.lines, Latin1);
        EXPECT_EQ(file, c.expected);
        Lines added;
        for (const std::string& line : c.lines) {
            added.push_back(ValidUtf8(line));
        }
        EXPECT_EQ(ReadLines(file), Joined(ReadLines(c.bytes), added));
    }
}

TEST(AddConfigLines, WritesTheWholeFileAsUtf8WhereTheNewLinesDoNotFitItsEncoding)
{
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
        std::string expected;
    } cases[] = {
        {"ANSI and a line outside its code page", "caf\xE9\r\nb", {"a", Euro},
         Mark + "caf" + EAcute + "\r\nb\r\na\r\n" + Euro + "\r\n"},
        {"ANSI with a NUL: what follows it is decoded too", "caf\xE9\n\0t\xE9\0x"s, {Euro},
         Mark + "caf" + EAcute + "\n" + Euro + "\n\0t"s + EAcute + "\0x"s},
        {"UTF-16 LE ending halfway through a unit", LittleEndianMark + "a\0\n\0b"s, {"c"},
         Mark + "a\n\xEF\xBF\xBD\nc\n"},
        {"UTF-16 BE ending halfway through a unit", BigEndianMark + "\0a\0"s, {"c"},
         Mark + "a\xEF\xBF\xBD\r\nc\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = AddConfigLines(c.bytes, c.lines, Latin1);
        EXPECT_EQ(file, c.expected);
        EXPECT_EQ(ReadLines(file), Joined(ReadLines(c.bytes), c.lines));
    }
}

TEST(RemoveConfigLines, TakesOutTheFirstMatchingLineWithItsLineEndAndNothingElse)
{
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
        std::string expected;
        std::vector<bool> removed;
    } cases[] = {
        {"an empty file", "", {"X"}, "", {false}},
        {"a line as written", "a\r\nX\r\nb\r\n", {"X"}, "a\r\nb\r\n", {true}},
        {"options in front", "a\r\n/ONCE /LOW X\r\nb", {"X"}, "a\r\nb", {true}},
        {"the whole line with its options asked for", "/ONCE X\n", {"/ONCE X"}, "", {true}},
        {"options no entry follows", "/WIAT X\r\n/500\r\n", {"X", "500"}, "/WIAT X\r\n/500\r\n",
         {false, false}},
        {"twice in the file, asked once: the first goes", "X\r\na\r\nX\r\n", {"X"}, "a\r\nX\r\n", {true}},
        {"asked twice, in the file once", "X\nb", {"X", "X"}, "b", {true, false}},
        {"asked in another order", "a\nb\n", {"b", "a"}, "", {true, true}},
        {"not in the file", "a\r\n", {"b"}, "a\r\n", {false}},
        {"the last line, without a line end", "a\r\nX", {"X"}, "a\r\n", {true}},
        {"a line after a NUL stays", "a\r\n\0X\r\n"s, {"X"}, "a\r\n\0X\r\n"s, {false}},
        {"what follows a NUL stays", "X\r\n\0\xFF"s, {"X"}, "\0\xFF"s, {true}},
        {"UTF-8's mark stays", Mark + "X\r\na", {"X"}, Mark + "a", {true}},
        {"UTF-16 LE", LittleEndianMark + "X\0\r\0\n\0a\0\0\0X\0"s, {"X"}, LittleEndianMark + "a\0\0\0X\0"s, {true}},
        {"UTF-16 BE", BigEndianMark + "\0a\0\n\0" "\xE9\0\n"s, {EAcute}, BigEndianMark + "\0a\0\n"s, {true}},
        {"UTF-16 LE, the line with the odd byte", LittleEndianMark + "a\0\n\0x"s, {"\xEF\xBF\xBD"},
         LittleEndianMark + "a\0\n\0"s, {true}},
        {"ANSI", "caf\xE9\r\nX\xE9\r\n", {"X" + EAcute}, "caf\xE9\r\n", {true}},
        {"ANSI leaving ASCII", "caf\xE9\r\nb", {"caf" + EAcute}, "b", {true}},
        {"a lone CR before, an empty line after", "a\rX\n\nb", {"X"}, "a\r\n\nb", {true}},
        {"lone CRs before, an empty line after", "a\r\rX\r\n\nb", {"X"}, "a\r\r\n\nb", {true}},
        {"a lone CR before two lines, an empty line after", "a\rX\nY\r\n\nb", {"Y", "X"}, "a\r\n\nb",
         {true, true}},
        {"a lone CR before, a line after", "a\rX\nb", {"X"}, "a\rb", {true}},
        {"the lines left open with U+FEFF", "X\r\n" + Mark + "a", {"X"}, Mark + Mark + "a", {true}},
        {"ANSI leaving UTF-8", "caf\xE9\r\n" + EAcute, {"caf" + EAcute}, Mark + "\xC3\x83\xC2\xA9", {true}},
        {"ANSI leaving UTF-16's mark", "caf\xE9\n\xFF\xFE\n\0t"s, {"caf" + EAcute},
         Mark + "\xC3\xBF\xC3\xBE\n\0t"s, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TConfigRemoval removal = RemoveConfigLines(c.bytes, c.lines, Latin1);
        EXPECT_EQ(removal.Bytes, c.expected);
        EXPECT_EQ(removal.Removed, c.removed);
        const Lines before = ReadLines(c.bytes);
        const Lines after = ReadLines(removal.Bytes);
        const auto removedCount = std::count(c.removed.begin(), c.removed.end(), true);
        EXPECT_EQ(after.size() + static_cast<std::size_t>(removedCount), before.size());
        EXPECT_TRUE(IsSubsequence(after, before));
    }
}

TEST(RemoveConfigLines, GivesBackTheFileTheLinesWereAddedTo)
{
    const Lines lines = {"C:\\New.exe", "\"C:\\caf" + EAcute + "\\P.exe\" /min"};
    const std::string files[] = {
        "",
        Mark,
        "a\r\nb\r\n",
        "a\nb\n\0tail"s,
        "a\rb\r",
        Mark + "caf" + EAcute + "\r\n",
        LittleEndianMark + "a\0\r\0\n\0"s,
        BigEndianMark + "\0a\0\n"s,
        "caf\xE9\r\n",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(::testing::PrintToString(file));
        const TConfigRemoval removal = RemoveConfigLines(AddConfigLines(file, lines, Latin1), lines, Latin1);
        EXPECT_EQ(removal.Bytes, file);
        EXPECT_EQ(removal.Removed, std::vector<bool>(lines.size(), true));
    }
}

}  // namespace
