#include "core/ConfigFileEdit.h"

#include "core/Exceptions.h"
#include "core/RunItem.h"
#include "core/Utf.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';

// Where the text that Zemko reads lies among the file's bytes.
struct FileLayout {
    TTextEncoding encoding;
    std::size_t unitSize;   // 2 for UTF-16, 1 otherwise
    std::size_t textStart;  // after the mark
    std::size_t textEnd;    // at the first NUL character, or at the end of the file
};

// A line of the text as byte offsets: its own bytes from start to contentEnd, its line end from
// there to end.
struct LineSpan {
    std::size_t start;
    std::size_t contentEnd;
    std::size_t end;
};

struct ByteRange {
    std::size_t start;
    std::size_t end;
};

bool OpensWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

bool OpensWithAMark(std::string_view bytes)
{
    const TTextEncoding encoding = TextEncodingOf(bytes);
    return encoding != TTextEncoding::Utf8 && encoding != TTextEncoding::Ansi;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The first 0x0000 unit of UTF-16 from start; the end of the bytes when there is none. A last
// byte left over from an odd count is no unit.
std::size_t FirstNulUnit(std::string_view bytes, std::size_t start)
{
    for (std::size_t pos = start; pos + 1 < bytes.size(); pos += 2) {
        if (bytes[pos] == '\0' && bytes[pos + 1] == '\0') {
            return pos;
        }
    }
    return bytes.size();
}

// The encoding is told exactly as when Zemko reads the file.
FileLayout LayoutOf(std::string_view bytes)
{
    const TTextEncoding encoding = TextEncodingOf(bytes);
    const std::size_t start = EncodingMark(encoding).size();
    if (encoding == TTextEncoding::Utf16LittleEndian || encoding == TTextEncoding::Utf16BigEndian) {
        return {encoding, 2, start, FirstNulUnit(bytes, start)};
    }
    return {encoding, 1, start, std::min(bytes.size(), bytes.find('\0', start))};
}

// The character unit at pos: a byte, or a UTF-16 unit in the file's byte order.
char16_t UnitAt(std::string_view bytes, const FileLayout& layout, std::size_t pos)
{
    const auto byte = [&](std::size_t at) { return static_cast<char16_t>(static_cast<unsigned char>(bytes[at])); };
    switch (layout.encoding) {
    case TTextEncoding::Utf16LittleEndian:
        return static_cast<char16_t>(byte(pos) | byte(pos + 1) << 8);
    case TTextEncoding::Utf16BigEndian:
        return static_cast<char16_t>(byte(pos) << 8 | byte(pos + 1));
    default:
        return byte(pos);
    }
}

// The lines of the text as ForEachLine reads them, unit by unit instead of byte by byte, so that
// UTF-16 splits where its decoded text would. A byte left over from an odd UTF-16 count belongs
// to the last line.
std::vector<LineSpan> SplitLines(std::string_view bytes, const FileLayout& layout)
{
    const std::size_t unit = layout.unitSize;
    std::vector<LineSpan> lines;
    std::size_t lineStart = layout.textStart;
    std::size_t pos = layout.textStart;
    while (pos + unit <= layout.textEnd) {
        const char16_t c = UnitAt(bytes, layout, pos);
        if (c != CR && c != LF) {
            pos += unit;
            continue;
        }
        const bool crLf = c == CR && pos + 2 * unit <= layout.textEnd && UnitAt(bytes, layout, pos + unit) == LF;
        const std::size_t end = pos + (crLf ? 2 : 1) * unit;
        lines.push_back({lineStart, pos, end});
        pos = lineStart = end;
    }
    if (lineStart < layout.textEnd) {
        lines.push_back({lineStart, layout.textEnd, layout.textEnd});
    }
    return lines;
}

bool HasLineEnd(const LineSpan& line)
{
    return line.end > line.contentEnd;
}

bool EndsWithLoneCr(std::string_view bytes, const FileLayout& layout, const LineSpan& line)
{
    return line.end - line.contentEnd == layout.unitSize && UnitAt(bytes, layout, line.contentEnd) == CR;
}

// The line end as text: CR LF, LF or CR.
std::string_view LineEndOf(std::string_view bytes, const FileLayout& layout, const LineSpan& line)
{
    if (line.end - line.contentEnd == 2 * layout.unitSize) {
        return "\r\n";
    }
    return UnitAt(bytes, layout, line.contentEnd) == CR ? "\r" : "\n";
}

// New lines end as the user's editor ended the first one; CR LF, Windows' own, when none ends.
std::string_view FirstLineEnd(std::string_view bytes, const FileLayout& layout, const std::vector<LineSpan>& lines)
{
    const auto ended = std::find_if(lines.begin(), lines.end(), HasLineEnd);
    return ended == lines.end() ? "\r\n" : LineEndOf(bytes, layout, *ended);
}

// Bytes of the file as Zemko reads them, UTF-8. A UTF-8 or UTF-16 part goes through DecodeText
// behind the file's own mark; without a mark the whole text has one reading, chosen by the
// layout, which a line alone could not tell.
std::string Decode(std::string_view bytes, const FileLayout& layout, std::string_view part, const TAnsiCodec& codec)
{
    switch (layout.encoding) {
    case TTextEncoding::Utf8:
        return std::string(part);
    case TTextEncoding::Ansi:
        return codec.FromAnsi(part);
    default:
        return DecodeText(std::string(bytes.substr(0, layout.textStart)).append(part), codec.FromAnsi);
    }
}

std::string AsUtf16(std::string_view text, TTextEncoding byteOrder)
{
    std::string bytes;
    for (const char16_t unit : Utf8ToUtf16(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += byteOrder == TTextEncoding::Utf16BigEndian ? high : low;
        bytes += byteOrder == TTextEncoding::Utf16BigEndian ? low : high;
    }
    return bytes;
}

// Well-formed UTF-8 text in the file's encoding; none when the code page has no place for it.
std::optional<std::string> Encode(const std::string& text, const FileLayout& layout, const TAnsiCodec& codec)
{
    switch (layout.encoding) {
    case TTextEncoding::Utf16LittleEndian:
    case TTextEncoding::Utf16BigEndian:
        return AsUtf16(text, layout.encoding);
    case TTextEncoding::Ansi:
        return codec.ToAnsi(text);
    default:
        return text;
    }
}

// The whole file as UTF-8 behind its mark: `text` for what Zemko reads, then, where the file
// had a NUL, a NUL and what followed it, decoded too, so that the file is one encoding throughout
// and Zemko still reads nothing after the NUL.
std::string RewrittenAsUtf8(const std::string& text, std::string_view bytes, const FileLayout& layout,
                            const TAnsiCodec& codec)
{
    std::string file(EncodingMark(TTextEncoding::Utf8WithMark));
    file += text;
    if (layout.textEnd < bytes.size()) {
        file += '\0';
        file += Decode(bytes, layout, bytes.substr(layout.textEnd + layout.unitSize), codec);
    }
    return file;
}

// In a file without a mark, a text that opens with U+FEFF would lose it to the reading, which
// takes those bytes for UTF-8's mark; with a mark in front they are text again.
std::string KeptFromReadingAsMark(std::string bytes)
{
    const std::string_view utf8Mark = EncodingMark(TTextEncoding::Utf8WithMark);
    if (OpensWith(bytes, utf8Mark)) {
        bytes.insert(0, utf8Mark);
    }
    return bytes;
}

// Whether a text without a mark, taken for ANSI before, is still read so. Only text that is not
// well-formed UTF-8 is; ASCII, which every ANSI code page reads as UTF-8 does, reads the same
// either way.
bool StillReadAsAnsi(std::string_view text)
{
    return !OpensWithAMark(text) && (!IsValidUtf8(text) || IsAscii(text));
}

// The entry of a line that has options written in front of it; none for any other line.
std::optional<std::string> EntryBehindOptions(const std::string& line)
{
    if (line.empty() || line.front() != '/') {
        return std::nullopt;
    }
    try {
        TRunItem item = ParseRunItem(line, TRunItemSource::ConfigFile, AsWritten);
        if (!item.RunOption) {
            return std::move(item.Entry.Text);
        }
    } catch (const EConvertError&) {
        // A line Zemko cannot read starts nothing, so it stands for no entry either.
    }
    return std::nullopt;
}

// A line of the file as Zemko reads it, and what it could be taken out for.
struct FileLine {
    std::string text;
    std::optional<std::string> entry;
    bool taken = false;
};

std::vector<FileLine> ReadLines(std::string_view bytes, const FileLayout& layout, const std::vector<LineSpan>& spans,
                                const TAnsiCodec& codec)
{
    std::vector<FileLine> lines;
    lines.reserve(spans.size());
    for (const LineSpan& span : spans) {
        std::string text = Decode(bytes, layout, bytes.substr(span.start, span.contentEnd - span.start), codec);
        std::optional<std::string> entry = EntryBehindOptions(text);
        lines.push_back({std::move(text), std::move(entry)});
    }
    return lines;
}

bool TakeFirstMatch(const std::string& wanted, std::vector<FileLine>& lines)
{
    for (FileLine& line : lines) {
        if (!line.taken && (line.text == wanted || line.entry == wanted)) {
            line.taken = true;
            return true;
        }
    }
    return false;
}

// The bytes that go with the lines first..last, taken out together: their own and their line
// ends. A lone CR before them would then meet the LF of an empty line after them, and the two
// would end one line where they ended two; the LF that ends the last of them stays then, to make
// one line end with the CR.
ByteRange CutFor(std::string_view bytes, const FileLayout& layout, const std::vector<LineSpan>& spans,
                 std::size_t first, std::size_t last)
{
    const bool loneCrBefore = first > 0 && EndsWithLoneCr(bytes, layout, spans[first - 1]);
    const bool emptyLfLineAfter = last + 1 < spans.size() && spans[last + 1].start == spans[last + 1].contentEnd &&
                                  UnitAt(bytes, layout, spans[last + 1].start) == LF;
    if (loneCrBefore && emptyLfLineAfter) {
        return {spans[first].start, spans[last].end - layout.unitSize};
    }
    return {spans[first].start, spans[last].end};
}

// The mark and the text, without the lines taken out.
std::string KeptText(std::string_view bytes, const FileLayout& layout, const std::vector<LineSpan>& spans,
                     const std::vector<FileLine>& lines)
{
    std::string kept(bytes.substr(0, layout.textStart));
    std::size_t keptFrom = layout.textStart;
    for (std::size_t first = 0; first < lines.size(); ++first) {
        if (!lines[first].taken) {
            continue;
        }
        std::size_t last = first;
        while (last + 1 < lines.size() && lines[last + 1].taken) {
            ++last;
        }
        const ByteRange cut = CutFor(bytes, layout, spans, first, last);
        kept += bytes.substr(keptFrom, cut.start - keptFrom);
        keptFrom = cut.end;
        first = last;
    }
    kept += bytes.substr(keptFrom, layout.textEnd - keptFrom);
    return kept;
}

}  // namespace

std::string AddConfigLines(std::string_view bytes, const std::vector<std::string>& lines, const TAnsiCodec& codec)
{
    if (lines.empty()) {
        return std::string(bytes);
    }
    const FileLayout layout = LayoutOf(bytes);
    const std::vector<LineSpan> spans = SplitLines(bytes, layout);
    const std::string_view lineEnd = FirstLineEnd(bytes, layout, spans);

    std::string added;
    if (!spans.empty() && !HasLineEnd(spans.back())) {
        added += lineEnd;
    }
    for (const std::string& line : lines) {
        added += ValidUtf8(line);
        added += lineEnd;
    }
    // Right after a lone CR, the LF of an empty first line would join it in one line end, and
    // the line would be lost; a CR of its own keeps the two.
    if (!spans.empty() && EndsWithLoneCr(bytes, layout, spans.back()) && added.front() == '\n') {
        added.insert(0, "\r");
    }

    // UTF-16 that ends halfway through a unit takes nothing after it without the units that
    // follow reading as other characters.
    const bool endsHalfwayThroughAUnit = (layout.textEnd - layout.textStart) % layout.unitSize != 0;
    // Appended to text without a mark, UTF-8 keeps well-formed UTF-8 well-formed, and code page
    // bytes keep the rest ill-formed: the text has a line end before them, so what was ill-formed
    // stays so whatever follows. Either way the file is read in the same encoding as before.
    const std::optional<std::string> encoded =
        endsHalfwayThroughAUnit ? std::nullopt : Encode(added, layout, codec);
    if (!encoded) {
        const std::string_view text = bytes.substr(layout.textStart, layout.textEnd - layout.textStart);
        return RewrittenAsUtf8(Decode(bytes, layout, text, codec) + added, bytes, layout, codec);
    }
    std::string file(bytes.substr(0, layout.textEnd));
    file += *encoded;
    file += bytes.substr(layout.textEnd);
    return layout.encoding == TTextEncoding::Utf8 ? KeptFromReadingAsMark(std::move(file)) : file;
}

TConfigRemoval RemoveConfigLines(std::string_view bytes, const std::vector<std::string>& lines,
                                 const TAnsiCodec& codec)
{
    const FileLayout layout = LayoutOf(bytes);
    const std::vector<LineSpan> spans = SplitLines(bytes, layout);
    std::vector<FileLine> fileLines = ReadLines(bytes, layout, spans, codec);

    TConfigRemoval removal;
    for (const std::string& line : lines) {
        removal.Removed.push_back(TakeFirstMatch(ValidUtf8(line), fileLines));
    }

    std::string kept = KeptText(bytes, layout, spans, fileLines);
    if (layout.encoding == TTextEncoding::Ansi && !StillReadAsAnsi(kept)) {
        removal.Bytes = RewrittenAsUtf8(codec.FromAnsi(kept), bytes, layout, codec);
        return removal;
    }
    kept += bytes.substr(layout.textEnd);
    removal.Bytes = layout.encoding == TTextEncoding::Utf8 ? KeptFromReadingAsMark(std::move(kept)) : std::move(kept);
    return removal;
}
