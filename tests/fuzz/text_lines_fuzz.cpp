// Properties of the loading of text into lines (ForEachLine and TStringList::SetText), on any
// bytes:
//  - ForEachLine gives the same lines as PlainLines below, a byte-by-byte reading of the rules
//    in TextLines.h, and TStringList::SetText the same entries;
//  - no line holds a CR, an LF or a NUL;
//  - the lines, each ended by CR LF, by LF or by CR and joined, split again into the same lines.
#include "core/StringList.h"
#include "core/TextLines.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> PlainLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    bool lineOpen = false;
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            lineOpen = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            lineOpen = true;
        }
    }
    if (lineOpen)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Entries(const TStringList& list)
{
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < list.Count(); ++i)
        entries.push_back(list[i]);
    return entries;
}

std::string Joined(const std::vector<std::string>& lines, std::string_view lineEnd)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append(lineEnd);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitLines(text);

    Require(lines == PlainLines(text), "same lines as the plain reading", text);
    for (const std::string& line : lines)
        Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                "no line end or NUL inside a line", text);
    for (const std::string_view lineEnd : {"\r\n", "\n", "\r"})
        Require(SplitLines(Joined(lines, lineEnd)) == lines, "joined lines split the same", text);

    TStringList list;
    list.Add("left over");
    list.SetText(text);
    Require(Entries(list) == lines, "SetText gives the lines", text);

    return 0;
}
