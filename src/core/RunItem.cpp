#include "core/RunItem.h"

#include "core/AsciiCase.h"
#include "core/Exceptions.h"
#include "core/IntConvert.h"

#include <utility>

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view OnceWord = "ONCE";
constexpr std::string_view WaitWord = "WAIT";
constexpr std::string_view NetworkWord = "NET";
constexpr std::string_view MinimizedWord = "MIN";
constexpr std::string_view LowPriorityWord = "LOW";

bool IsWord(std::string_view text, std::string_view word)
{
    return UpperCase(text) == word;
}

std::string_view WithoutLeadingBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The limit of `word` when it is `name`, ":" and a number; none otherwise.
std::optional<std::uint32_t> LimitOf(std::string_view word, std::string_view name)
{
    const std::size_t colon = name.size();
    if (word.size() <= colon + 1 || word[colon] != ':' || !IsWord(word.substr(0, colon), name)) {
        return std::nullopt;
    }
    return TryMilliseconds(word.substr(colon + 1));
}

// "NET" alone, or with its limit.
std::optional<std::uint32_t> NetworkLimit(std::string_view word)
{
    return IsWord(word, NetworkWord) ? DefaultNetworkLimitMs : LimitOf(word, NetworkWord);
}

// The options of an entry that also stand alone, for every entry of the run.
std::optional<TRunOption> RunWideOption(std::string_view word)
{
    if (IsWord(word, OnceWord)) {
        return TRunOption{TRunOptionKind::Once, 0};
    }
    if (IsWord(word, MinimizedWord)) {
        return TRunOption{TRunOptionKind::Minimized, 0};
    }
    if (IsWord(word, LowPriorityWord)) {
        return TRunOption{TRunOptionKind::LowPriority, 0};
    }
    if (const std::optional<std::uint32_t> limit = NetworkLimit(word)) {
        return TRunOption{TRunOptionKind::Network, *limit};
    }
    return std::nullopt;
}

// Applies one option for an entry; false when `word` is none.
bool ApplyEntryOption(std::string_view word, TEntryOptions& options)
{
    if (const std::optional<TRunOption> option = RunWideOption(word)) {
        switch (option->Kind) {
        case TRunOptionKind::Once:
            options.Once = true;
            break;
        case TRunOptionKind::Minimized:
            options.Minimized = true;
            break;
        case TRunOptionKind::LowPriority:
            options.LowPriority = true;
            break;
        case TRunOptionKind::Network:
            options.NetworkLimitMs = option->Milliseconds;
            break;
        case TRunOptionKind::Interval:
        case TRunOptionKind::Readiness:
            break;
        }
        return true;
    }
    if (IsWord(word, WaitWord)) {
        options.WaitsForEnd = true;
        options.WaitLimitMs.reset();
        return true;
    }
    if (const std::optional<std::uint32_t> limit = LimitOf(word, WaitWord)) {
        options.WaitsForEnd = true;
        options.WaitLimitMs = limit;
        return true;
    }
    const std::optional<std::uint32_t> pause = TryMilliseconds(word);
    if (pause) {
        options.PauseMs = pause;
    }
    return pause.has_value();
}

// A command line's name is looked up, and its arguments passed on, with the environment's names
// expanded; what the list shows is the entry as written.
TRunEntry ReadEntry(std::string_view text, TRunItemSource source, const TExpandEnvironment& expand)
{
    if (source == TRunItemSource::ConfigFile && !text.empty() && text.front() == '"') {
        const std::size_t closing = text.find('"', 1);
        if (closing != std::string_view::npos) {
            const std::string_view arguments = WithoutLeadingBlanks(text.substr(closing + 1));
            return {std::string(text), expand(text.substr(1, closing - 1)),
                    arguments.empty() ? std::string() : expand(arguments), {}};
        }
    }
    return {std::string(text), std::string(text), {}, {}};
}

// The options and the entry after a "/", or none when the text is not that.
std::optional<TRunEntry> EntryWithOptions(std::string_view text, TRunItemSource source,
                                          const TExpandEnvironment& expand)
{
    TEntryOptions options;
    std::string_view rest = text;
    for (;;) {
        const std::size_t blank = rest.find_first_of(Blanks);
        if (blank == std::string_view::npos || !ApplyEntryOption(rest.substr(0, blank), options)) {
            return std::nullopt;
        }
        rest = WithoutLeadingBlanks(rest.substr(blank));
        if (rest.empty()) {
            return std::nullopt;
        }
        if (rest.front() != '/') {
            break;
        }
        rest.remove_prefix(1);
    }
    TRunEntry entry = ReadEntry(rest, source, expand);
    entry.Options = options;
    return entry;
}

}  // namespace

// Text after the "/" that converts today keeps its meaning, so the run's options are read first;
// only what they cannot read may be an option of an entry.
std::string AsWritten(std::string_view text)
{
    return std::string(text);
}

TRunItem ParseRunItem(std::string_view item, TRunItemSource source, const TExpandEnvironment& expand)
{
    if (item.empty() || item.front() != '/') {
        return {std::nullopt, ReadEntry(item, source, expand)};
    }
    const std::string_view text = item.substr(1);
    try {
        return {ParseRunOption(text), {}};
    } catch (const EConvertError&) {
        if (const std::optional<TRunOption> alone = RunWideOption(text)) {
            return {alone, {}};
        }
        if (std::optional<TRunEntry> entry = EntryWithOptions(text, source, expand)) {
            return {std::nullopt, std::move(*entry)};
        }
        throw;
    }
}

TRunList::TRunList(TRunItemSource source, TExpandEnvironment expand)
    : source_(source), expand_(std::move(expand))
{
}

const TRunEntry& TRunList::First()
{
    if (!first_) {
        first_ = ParseRunItem(items_[0], source_, expand_).Entry;
    }
    return *first_;
}

TRunEntry TRunList::TakeFirst()
{
    TRunEntry first = First();
    first_.reset();
    items_.Delete(0);
    return first;
}
