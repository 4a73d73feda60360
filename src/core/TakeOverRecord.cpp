#include "core/TakeOverRecord.h"

#include <cstddef>
#include <utility>

namespace {

constexpr std::string_view Header = "Zemko takeover record 1";
constexpr std::string_view ConfigMadeTag = "Zemko.CFG made";
constexpr std::string_view ShortcutTag = "Own shortcut";
constexpr std::string_view Footer = "End";
constexpr std::string_view NoValue = "-";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t EntryFieldCount = 5;
constexpr char HexDigits[] = "0123456789abcdef";

std::string Escaped(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\0':
            escaped += "\\0";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::optional<char> EscapedChar(char code)
{
    switch (code) {
    case '\\':
        return '\\';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'n':
        return '\n';
    case '0':
        return '\0';
    default:
        return std::nullopt;
    }
}

// None for a backslash that escapes nothing known, or for a character that is always escaped.
std::optional<std::string> Unescaped(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\r' || c == '\0') {
            return std::nullopt;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i == field.size()) {
            return std::nullopt;
        }
        const std::optional<char> escaped = EscapedChar(field[i]);
        if (!escaped) {
            return std::nullopt;
        }
        text += *escaped;
    }
    return text;
}

std::string Hex(std::string_view bytes)
{
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += HexDigits[byte >> 4];
        hex += HexDigits[byte & 0xF];
    }
    return hex;
}

std::optional<unsigned> HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

std::optional<std::string> BytesOfHex(std::string_view hex)
{
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::optional<unsigned> high = HexDigitValue(hex[i]);
        const std::optional<unsigned> low = HexDigitValue(hex[i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        bytes += static_cast<char>(*high << 4 | *low);
    }
    return bytes;
}

std::string EntryLine(const TTakenEntry& entry)
{
    return std::string(PlaceName(entry.Place)) + '\t' + Escaped(entry.Name) + '\t' +
           Escaped(entry.Line) + '\t' + (entry.LineAdded ? '1' : '0') + '\t' +
           (entry.SwitchBefore ? Hex(*entry.SwitchBefore) : std::string(NoValue)) + '\n';
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

std::optional<TTakenEntry> EntryOfFields(const std::vector<std::string_view>& fields)
{
    if (fields.size() != EntryFieldCount) {
        return std::nullopt;
    }
    const std::optional<TStartupPlace> place = PlaceNamed(fields[0]);
    std::optional<std::string> name = Unescaped(fields[1]);
    std::optional<std::string> line = Unescaped(fields[2]);
    if (!place || !name || !line || (fields[3] != "1" && fields[3] != "0")) {
        return std::nullopt;
    }
    TTakenEntry entry{*place, std::move(*name), std::move(*line), fields[3] == "1", std::nullopt};
    if (fields[4] != NoValue) {
        entry.SwitchBefore = BytesOfHex(fields[4]);
        if (!entry.SwitchBefore) {
            return std::nullopt;
        }
    }
    return entry;
}

// The lines of a text that ends with a line end, each without its LF, or CR LF: a file saved again
// by an editor keeps its meaning. None when the last line has no line end.
std::optional<std::vector<std::string_view>> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        if (lf == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(lf + 1);
    }
    return lines;
}

}  // namespace

bool operator==(const TTakenEntry& a, const TTakenEntry& b)
{
    return a.Place == b.Place && a.Name == b.Name && a.Line == b.Line && a.LineAdded == b.LineAdded &&
           a.SwitchBefore == b.SwitchBefore;
}

bool operator==(const TTakeOverRecord& a, const TTakeOverRecord& b)
{
    return a.Entries == b.Entries && a.OwnShortcut == b.OwnShortcut && a.ConfigMade == b.ConfigMade;
}

std::string RecordText(const TTakeOverRecord& record)
{
    std::string text = std::string(Header) + '\n';
    for (const TTakenEntry& entry : record.Entries) {
        text += EntryLine(entry);
    }
    if (record.ConfigMade) {
        text += std::string(ConfigMadeTag) + '\n';
    }
    if (record.OwnShortcut) {
        text += std::string(ShortcutTag) + '\t' + Escaped(*record.OwnShortcut) + '\n';
    }
    return text + std::string(Footer) + '\n';
}

std::optional<TTakeOverRecord> ReadRecord(std::string_view text)
{
    if (text.substr(0, Utf8Mark.size()) == Utf8Mark) {
        text.remove_prefix(Utf8Mark.size());
    }
    const std::optional<std::vector<std::string_view>> lines = LinesOf(text);
    if (!lines || lines->size() < 2 || lines->front() != Header || lines->back() != Footer) {
        return std::nullopt;
    }
    TTakeOverRecord record;
    const std::size_t footerAt = lines->size() - 1;
    for (std::size_t i = 1; i < footerAt; ++i) {
        const std::vector<std::string_view> fields = Fields((*lines)[i]);
        if (fields.size() == 2 && fields[0] == ShortcutTag && i + 1 == footerAt) {
            record.OwnShortcut = Unescaped(fields[1]);
            if (!record.OwnShortcut) {
                return std::nullopt;
            }
            continue;
        }
        if ((*lines)[i] == ConfigMadeTag && !record.ConfigMade) {
            record.ConfigMade = true;
            continue;
        }
        std::optional<TTakenEntry> entry = EntryOfFields(fields);
        if (!entry || record.ConfigMade) {
            return std::nullopt;
        }
        record.Entries.push_back(std::move(*entry));
    }
    return record;
}
