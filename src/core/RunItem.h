// The items of a run, each a line of Zemko.CFG or an argument of the command line: an entry to
// start, with the options of its own written before it, or an option for the whole run.
#pragma once

#include "core/RunOption.h"
#include "core/StringList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What an entry asks for besides its start, from the options written before it on its line.
struct TEntryOptions {
    // "/N": this entry starts that long after the start before it, instead of the run's pause.
    std::optional<std::uint32_t> PauseMs;
    // "/WAIT" and "/WAIT:N": nothing else starts until its program has ended, or until
    // WaitLimitMs have passed when it is set.
    bool WaitsForEnd = false;
    std::optional<std::uint32_t> WaitLimitMs;
    // "/ONCE": not started while its program runs already.
    bool Once = false;
    // "/NET" and "/NET:N": once it is due, it waits at most this long for the machine to have a
    // network, and then starts all the same.
    std::optional<std::uint32_t> NetworkLimitMs;
    // "/MIN": its program starts minimized, and does not take the focus.
    bool Minimized = false;
    // "/LOW": its program runs below normal priority.
    bool LowPriority = false;
};

struct TRunEntry {
    // The entry as written, without its options: what the run's list shows for it.
    std::string Text;
    // The file to start: the entry itself, or the name between the quotes of a command line.
    std::string Program;
    // What follows a command line's closing quote, the blanks after the quote left out; empty
    // when nothing does.
    std::string Arguments;
    TEntryOptions Options;
};

// An entry to start, or an option for the whole run.
struct TRunItem {
    std::optional<TRunOption> RunOption;  // set for an option for the whole run
    TRunEntry Entry;                      // otherwise
};

// Where an item comes from, which decides what a quote means.
enum class TRunItemSource {
    ConfigFile,   // a line of Zemko.CFG, where command lines are pasted from Windows' startup
    CommandLine,  // an argument, whose quotes the command line's splitting has removed
};

// Expands the environment names written %NAME% in a text, as Windows expands the values of its
// Run keys; a name that is not set stays as written.
using TExpandEnvironment = std::string (*)(std::string_view);

// Expands nothing: for reading items as they are written, where only their meaning counts.
std::string AsWritten(std::string_view text);

// Reads one item, UTF-8. Blanks are spaces and tabs.
//  - An item that does not begin with "/" is an entry. In Zemko.CFG an entry that begins with
//    a double quote and holds another is a command line: Program is the text between the two,
//    Arguments what follows the second after its blanks, both as written but for `expand`.
//    Any other entry (no closing quote, no quote first, or from the command line) is a file
//    name as it stands, never split at a blank: Program is the whole entry, and nothing is
//    expanded.
//  - The text after a "/" that ParseRunOption reads is that option, for the whole run; so are,
//    alone, in any case, "ONCE", "MIN", "LOW", "NET" (waiting at most DefaultNetworkLimitMs)
//    and "NET:" with a number as StrToInt reads it.
//  - Otherwise the text after the "/" is one or more options for an entry, each followed by
//    blanks, each after the first beginning with its own "/", and then the entry, read as
//    above: a number as StrToInt reads it (the pause), "WAIT", "WAIT:" and a number as StrToInt
//    reads it (the longest wait), "ONCE", "NET", "NET:" and a number (the longest wait for a
//    network), "MIN", "LOW", the words in any case, the numbers' 32 bits as they stand. The last
//    option of a kind wins.
// Throws the EConvertError of ParseRunOption (quoting the whole text after the "/") for an item
// that is none of these: a word that is no option for an entry ("/WIAT x", "/IDLE x"), an
// option followed by blanks alone ("/500 "), options that no entry follows ("/500 /700"), or
// "WAIT" alone.
TRunItem ParseRunItem(std::string_view item, TRunItemSource source, const TExpandEnvironment& expand);

// The entries still to start, oldest first. Each is kept as the item it was written in, and read
// again (ParseRunItem) once it comes first, so that a list of 100,000 entries costs what their
// text does. The first one is taken off in constant time.
class TRunList {
public:
    TRunList(TRunItemSource source, TExpandEnvironment expand);

    // An item that ParseRunItem reads as an entry, from the list's source.
    void Add(std::string item) { items_.Add(std::move(item)); }

    std::size_t Count() const noexcept { return items_.Count(); }
    bool Empty() const noexcept { return items_.Empty(); }

    // The first entry; only while the list is not empty.
    const TRunEntry& First();
    TRunEntry TakeFirst();

private:
    TRunItemSource source_;
    TExpandEnvironment expand_;
    TStringList items_;
    // The first item, read, once asked for.
    std::optional<TRunEntry> first_;
};
