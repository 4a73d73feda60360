// Properties of ParseRunItem, on any bytes, from either source:
//  - it raises nothing but EConvertError, whose message quotes the whole text after the "/";
//  - text after a "/" that ParseRunOption reads is that option, unchanged;
//  - an entry is the item's tail, its options' text before it; read alone, that tail is the
//    same entry, and the options read before another entry are the same options;
//  - a command line's name and arguments, and only those, go through the expansion, once each.
#include "core/RunItem.h"

#include "core/Exceptions.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Marks what it expanded, so that the property can tell what was handed to it.
std::string Marked(std::string_view text)
{
    return "{" + std::string(text) + "}";
}

bool SameOptions(const TEntryOptions& a, const TEntryOptions& b)
{
    return a.PauseMs == b.PauseMs && a.WaitsForEnd == b.WaitsForEnd &&
           a.WaitLimitMs == b.WaitLimitMs && a.Once == b.Once && a.NetworkLimitMs == b.NetworkLimitMs &&
           a.Minimized == b.Minimized && a.LowPriority == b.LowPriority;
}

bool SameEntry(const TRunEntry& a, const TRunEntry& b)
{
    return a.Text == b.Text && a.Program == b.Program && a.Arguments == b.Arguments;
}

void CheckEntry(std::string_view item, TRunItemSource source, const TRunEntry& entry)
{
    Require(item.size() >= entry.Text.size() &&
                item.substr(item.size() - entry.Text.size()) == entry.Text,
            "the entry is the item's tail", item);
    const bool quoted = source == TRunItemSource::ConfigFile && !entry.Text.empty() &&
                        entry.Text.front() == '"' && entry.Text.find('"', 1) != std::string::npos;
    if (quoted) {
        const std::size_t closing = entry.Text.find('"', 1);
        Require(entry.Program == Marked(std::string_view(entry.Text).substr(1, closing - 1)),
                "the name between the quotes is expanded", item);
        Require(entry.Arguments.empty() || entry.Arguments.front() == '{',
                "the arguments are expanded", item);
    } else {
        Require(entry.Program == entry.Text && entry.Arguments.empty(),
                "any other entry is a file name as it stands", item);
    }
    if (entry.Text.size() == item.size()) {
        Require(SameOptions(entry.Options, TEntryOptions{}), "an entry alone has no options", item);
        return;
    }
    Require(!entry.Text.empty() && entry.Text.front() != '/' && entry.Text.front() != ' ' &&
                entry.Text.front() != '\t',
            "an entry after options begins with neither a blank nor a slash", item);
    const TRunItem alone = ParseRunItem(entry.Text, source, Marked);
    Require(!alone.RunOption && SameEntry(alone.Entry, entry),
            "the tail read alone is the same entry", item);
    const std::string options(item.substr(0, item.size() - entry.Text.size()));
    const TRunItem other = ParseRunItem(options + "other", source, Marked);
    Require(!other.RunOption && SameOptions(other.Entry.Options, entry.Options),
            "the options are the same before another entry", item);
}

void Check(std::string_view item, TRunItemSource source)
{
    const bool option = !item.empty() && item.front() == '/';
    const std::string_view text = option ? item.substr(1) : item;
    try {
        const TRunItem parsed = ParseRunItem(item, source, Marked);
        Require(option || !parsed.RunOption, "no slash, an entry", item);
        if (!parsed.RunOption) {
            CheckEntry(item, source, parsed.Entry);
        }
        if (!option) {
            return;
        }
        try {
            const TRunOption known = ParseRunOption(text);
            const std::optional<TRunOption>& read = parsed.RunOption;
            Require(read && read->Kind == known.Kind && read->Milliseconds == known.Milliseconds,
                    "an option that converts today keeps its meaning", item);
        } catch (const EConvertError&) {
            Require(!parsed.RunOption || (parsed.RunOption->Kind != TRunOptionKind::Interval &&
                                          parsed.RunOption->Kind != TRunOptionKind::Readiness),
                    "only ONCE, NET, MIN and LOW are new options for the whole run", item);
        }
    } catch (const EConvertError& e) {
        Require(option, "only an item with a slash fails", item);
        Require(e.Message() == "'" + std::string(text) + "' n'est pas une valeur entière correcte",
                "the message quotes the whole text after the slash", item);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view item(reinterpret_cast<const char*>(data), size);
    Check(item, TRunItemSource::ConfigFile);
    Check(item, TRunItemSource::CommandLine);
    return 0;
}
