// Properties of the lines added to Zemko.CFG and taken out again, on any file's bytes B and any
// lines L. The input is B, then L's lines separated by LF, then one byte that gives how many
// bytes L takes; CR and NUL are left out of L's lines, which cannot hold them.
//  - B with L added reads as B's lines, then L's;
//  - unless the file is written again as UTF-8 behind a mark it did not have, adding only
//    inserts bytes, in one place;
//  - taking L out of B leaves B's lines but as many as were taken out, in their order; unless
//    the file gets a mark it did not have, only bytes of B go, and none when no line does;
//  - where no line of L could be one of B's, L taken out of B with L added reads as B, and is B
//    with at most a line end (4 bytes) inserted, unless a mark was put in front; adding L to it
//    again gives the same bytes as the first time.
#include "core/ConfigFileEdit.h"

#include "core/TextLines.h"
#include "core/Utf.h"

#include "property.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string FromLatin1(std::string_view bytes)
{
    std::u16string units;
    for (const char byte : bytes)
        units += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return Utf16ToUtf8(units);
}

std::optional<std::string> ToLatin1(std::string_view text)
{
    std::string bytes;
    for (const char16_t unit : Utf8ToUtf16(text)) {
        if (unit > 0xFF)
            return std::nullopt;
        bytes += static_cast<char>(unit);
    }
    return bytes;
}

const TAnsiCodec Latin1{FromLatin1, ToLatin1};

std::string ReadText(const std::string& bytes)
{
    std::string text = DecodeText(bytes, FromLatin1);
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

Lines ReadLines(const std::string& bytes)
{
    Lines lines;
    ForEachLine(ReadText(bytes), [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

Lines SplitInput(std::string_view section)
{
    Lines lines;
    if (section.empty())
        return lines;
    lines.emplace_back();
    for (const char c : section) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r' && c != '\0')
            lines.back() += c;
    }
    return lines;
}

bool OpensWithUtf8Mark(std::string_view bytes)
{
    return bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

// Whether `longer` is `shorter` with bytes inserted in one place.
bool IsOneInsertion(std::string_view shorter, std::string_view longer)
{
    if (longer.size() < shorter.size())
        return false;
    std::size_t prefix = 0;
    while (prefix < shorter.size() && shorter[prefix] == longer[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter.size() - prefix &&
           shorter[shorter.size() - 1 - suffix] == longer[longer.size() - 1 - suffix])
        ++suffix;
    return prefix + suffix == shorter.size();
}

bool IsSubsequence(std::string_view part, std::string_view whole)
{
    std::size_t next = 0;
    for (const char c : part) {
        next = whole.find(c, next);
        if (next == std::string_view::npos)
            return false;
        ++next;
    }
    return true;
}

bool IsSubsequence(const Lines& part, const Lines& whole)
{
    auto next = whole.begin();
    for (const std::string& line : part) {
        next = std::find(next, whole.end(), line);
        if (next == whole.end())
            return false;
        ++next;
    }
    return true;
}

// A line of B is one of the wanted lines or has one as its tail after options: either way the
// wanted line is within B's text, or, empty, is one of B's lines.
bool MayBeInFile(const std::string& line, const std::string& text, const Lines& fileLines)
{
    return line.empty() ? std::find(fileLines.begin(), fileLines.end(), line) != fileLines.end()
                        : text.find(line) != std::string::npos;
}

void CheckAdding(const std::string& file, const Lines& lines, const Lines& valid, const std::string& added,
                 std::string_view input)
{
    Lines expected = ReadLines(file);
    expected.insert(expected.end(), valid.begin(), valid.end());
    Require(ReadLines(added) == expected, "the file reads as its lines, then the new ones", input);
    if (lines.empty())
        Require(added == file, "no lines, no change", input);
    else if (!OpensWithUtf8Mark(added) || OpensWithUtf8Mark(file))
        Require(IsOneInsertion(file, added), "adding inserts bytes in one place", input);
}

void CheckRemoving(const std::string& file, const Lines& lines, const TConfigRemoval& removal,
                   std::string_view input)
{
    Require(removal.Removed.size() == lines.size(), "one answer for each line", input);
    const auto count = static_cast<std::size_t>(std::count(removal.Removed.begin(), removal.Removed.end(), true));
    const Lines before = ReadLines(file);
    const Lines after = ReadLines(removal.Bytes);
    Require(after.size() + count == before.size() && IsSubsequence(after, before),
            "the lines left are the file's, but those taken out", input);
    if (count == 0)
        Require(removal.Bytes == file, "nothing taken out, no change", input);
    else if (!OpensWithUtf8Mark(removal.Bytes) || OpensWithUtf8Mark(file))
        Require(IsSubsequence(removal.Bytes, file), "only the file's bytes go", input);
}

void CheckGivingBack(const std::string& file, const Lines& lines, const std::string& added,
                     std::string_view input)
{
    const TConfigRemoval back = RemoveConfigLines(added, lines, Latin1);
    Require(std::all_of(back.Removed.begin(), back.Removed.end(), [](bool removed) { return removed; }),
            "every line added is taken out", input);
    Require(ReadLines(back.Bytes) == ReadLines(file), "given back, the file reads as before", input);
    if (!OpensWithUtf8Mark(added) || OpensWithUtf8Mark(file))
        Require(back.Bytes.size() <= file.size() + 4 && IsOneInsertion(file, back.Bytes),
                "given back, the file is as it was but for a line end", input);
    Require(AddConfigLines(back.Bytes, lines, Latin1) == added, "added again, the same bytes", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t sectionSize = std::min<std::size_t>(static_cast<unsigned char>(input.back()), size - 1);
    const std::string file(input.substr(0, size - 1 - sectionSize));
    const Lines lines = SplitInput(input.substr(size - 1 - sectionSize, sectionSize));
    Lines valid;
    for (const std::string& line : lines)
        valid.push_back(ValidUtf8(line));

    const std::string added = AddConfigLines(file, lines, Latin1);
    CheckAdding(file, lines, valid, added, input);
    CheckRemoving(file, lines, RemoveConfigLines(file, lines, Latin1), input);

    const std::string text = ReadText(file);
    const Lines fileLines = ReadLines(file);
    const bool noneMayMatch = std::none_of(valid.begin(), valid.end(), [&](const std::string& line) {
        return MayBeInFile(line, text, fileLines);
    });
    if (noneMayMatch)
        CheckGivingBack(file, lines, added, input);
    return 0;
}
