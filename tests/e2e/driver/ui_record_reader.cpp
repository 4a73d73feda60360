#include "driver/ui_record_reader.h"

#include <cstdint>
#include <stdexcept>

#include "driver/record_file.h"
#include "driver/text.h"
#include "driver/ui_record_format.h"

namespace zemko_e2e {

namespace {

// Kind, time, and at most two more fields, the last of which may hold tabs.
constexpr size_t kMostFields = 4;

[[noreturn]] void ThrowUnreadable(const std::wstring& line)
{
    throw std::runtime_error("the UI record has a line its recorder cannot have written: " +
        ToUtf8(line));
}

std::wstring Unescaped(std::wstring_view text)
{
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const wchar_t escaped = text[++i];
        plain += escaped == L'r' ? L'\r' : escaped == L'n' ? L'\n' : escaped;
    }
    return plain;
}

size_t IndexIn(const std::wstring& field, size_t size, bool orOnePast, const std::wstring& line)
{
    const size_t index = std::stoul(field);
    if (index > size || (index == size && !orOnePast)) {
        ThrowUnreadable(line);
    }
    return index;
}

HWND WindowFrom(const std::wstring& field)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(field)));
}

void Apply(const std::vector<std::wstring>& fields, const std::wstring& line, UiRecord& record)
{
    const std::int64_t atMs = std::stoll(fields[1]);
    std::vector<ListLine>& lines = record.lines;
    switch (fields[0][0]) {
    case kRecorderRuns:
        if (!record.recorderRan) {
            record.recorderRan = true;
            record.startedAtMs = atMs;
        }
        return;
    case kLineAdded:
        if (fields.size() == 4) {
            const size_t index = IndexIn(fields[2], lines.size(), true, line);
            lines.insert(lines.begin() + index, ListLine{Unescaped(fields[3]), atMs});
            return;
        }
        break;
    case kLineDeleted:
        if (fields.size() == 3) {
            lines.erase(lines.begin() + IndexIn(fields[2], lines.size(), false, line));
            return;
        }
        break;
    case kListCleared:
        lines.clear();
        return;
    case kWindowShown:
        if (fields.size() == 4) {
            record.shownWindows.push_back(ShownWindow{WindowFrom(fields[2]), fields[3], atMs});
            return;
        }
        break;
    case kTextSet:
        if (fields.size() == 4) {
            record.textsSet.push_back(TextSet{WindowFrom(fields[2]), Unescaped(fields[3]), atMs});
            return;
        }
        break;
    default:
        break;
    }
    ThrowUnreadable(line);
}

}  // namespace

UiRecord ReadUiRecord(const std::wstring& path)
{
    UiRecord record;
    for (const std::wstring& line : CompleteLinesOf(path)) {
        const std::vector<std::wstring> fields = SplitAtTabs(line, kMostFields);
        if (fields.size() < 2 || fields[0].size() != 1) {
            ThrowUnreadable(line);
        }
        try {
            Apply(fields, line, record);
        } catch (const std::logic_error&) {  // std::stoll and the like: not a number
            ThrowUnreadable(line);
        }
    }
    return record;
}

}  // namespace zemko_e2e
