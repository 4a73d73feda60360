// Properties of RecordText and ReadRecord:
//  - on any bytes ReadRecord does not crash; a record it reads is written as a text that reads
//    as the same record, and is the very text it read when that had no CR, no mark and no
//    upper-case letter to spare (there is one way to write a record);
//  - a record made from the bytes (any places, names, lines and switches, the shortcut or none)
//    reads back from its text as it was, from its text with CR LF line ends too; and its text cut
//    short anywhere, at a line end too, is no record.
#include "core/TakeOverRecord.h"

#include "property.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Without the liberties that ReadRecord takes with a file saved again by an editor.
bool HasOnlyOneWriting(std::string_view text)
{
    for (const char c : text) {
        if (c == '\r' || (c >= 'A' && c <= 'F')) {
            return false;
        }
    }
    return text.substr(0, 3) != "\xEF\xBB\xBF";
}

void CheckReading(std::string_view bytes)
{
    const std::optional<TTakeOverRecord> record = ReadRecord(bytes);
    if (!record) {
        return;
    }
    const std::string text = RecordText(*record);
    Require(ReadRecord(text) == record, "what is read is written as a text that reads the same", bytes);
    Require(!HasOnlyOneWriting(bytes) || text == bytes, "a record has one text", bytes);
}

std::optional<std::string> MaybeText(FuzzedDataProvider& input)
{
    if (!input.ConsumeBool()) {
        return std::nullopt;
    }
    return input.ConsumeRandomLengthString();
}

TTakeOverRecord RecordOf(FuzzedDataProvider& input)
{
    TTakeOverRecord record;
    const std::size_t entries = input.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t i = 0; i < entries; ++i) {
        TTakenEntry entry;
        entry.Place = static_cast<TStartupPlace>(input.ConsumeIntegralInRange<int>(0, 4));
        entry.Name = input.ConsumeRandomLengthString();
        entry.Line = input.ConsumeRandomLengthString();
        entry.LineAdded = input.ConsumeBool();
        entry.SwitchBefore = MaybeText(input);
        record.Entries.push_back(std::move(entry));
    }
    record.ConfigMade = input.ConsumeBool();
    record.OwnShortcut = MaybeText(input);
    return record;
}

std::string WithCrLf(std::string_view text)
{
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

void CheckWriting(std::string_view bytes, std::size_t cut, const TTakeOverRecord& record)
{
    const std::string text = RecordText(record);
    Require(ReadRecord(text) == record, "a record reads back from its text as it was", bytes);
    Require(ReadRecord(WithCrLf(text)) == record, "and from its text with CR LF line ends", bytes);
    Require(!ReadRecord(std::string_view(text).substr(0, cut % text.size())),
            "a text cut short is no record", bytes);
    for (std::size_t lf = text.find('\n'); lf + 1 < text.size(); lf = text.find('\n', lf + 1)) {
        Require(!ReadRecord(std::string_view(text).substr(0, lf + 1)), "a text cut at a line end is no record",
                bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckReading(bytes);
    FuzzedDataProvider input(data, size);
    const std::size_t cut = input.ConsumeIntegral<std::size_t>();
    CheckWriting(bytes, cut, RecordOf(input));
    return 0;
}
