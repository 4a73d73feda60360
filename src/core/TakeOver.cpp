#include "core/TakeOver.h"

#include "core/AsciiCase.h"
#include "core/Exceptions.h"
#include "core/PathParts.h"
#include "core/RunItem.h"
#include "core/TakeOverRecord.h"
#include "core/TextLines.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

const std::string ConfigName = "Zemko.CFG";
const std::string RecordName = "Zemko.TakeOver.txt";

// What a line of Zemko.CFG or an entry of Windows' startup starts, compared as Windows compares
// file names (ASCII case aside) and with the environment's names expanded, so that the same start
// written another way is still the same.
struct TStart {
    std::string Program;
    std::string Arguments;

    bool operator==(const TStart& other) const
    {
        return Program == other.Program && Arguments == other.Arguments;
    }
};

std::string WithoutTrailingBlanks(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    return text;
}

TStart StartOf(const std::string& program, const std::string& arguments, const TProgramLookup& lookup)
{
    return {UpperCase(lookup.Expand(program)), WithoutTrailingBlanks(lookup.Expand(arguments))};
}

// The starts of Zemko.CFG's entries; a line that is an option for the run, or that Zemko could
// not read, starts nothing.
std::vector<TStart> StartsOfConfig(const std::optional<std::string>& bytes, const TAnsiCodec& codec,
                                   const TProgramLookup& lookup)
{
    std::vector<TStart> starts;
    if (!bytes) {
        return starts;
    }
    ForEachLine(DecodeText(*bytes, codec.FromAnsi), [&](std::string_view line) {
        if (line.empty()) {
            return;
        }
        try {
            const TRunItem item = ParseRunItem(line, TRunItemSource::ConfigFile, AsWritten);
            if (!item.RunOption) {
                starts.push_back(StartOf(item.Entry.Program, item.Entry.Arguments, lookup));
            }
        } catch (const EConvertError&) {
        }
    });
    return starts;
}

std::string PlaceWords(TStartupPlace place)
{
    switch (place) {
    case TStartupPlace::UserRun:
        return "your Run key";
    case TStartupPlace::MachineRun:
        return "every account's Run key";
    case TStartupPlace::MachineRun32:
        return "every account's Run key for 32-bit programs";
    case TStartupPlace::UserStartupFolder:
        return "your Startup folder";
    case TStartupPlace::CommonStartupFolder:
        return "every account's Startup folder";
    }
    return {};
}

// Where an entry was, as its line says it: a Run value by its name too, which Task Manager shows.
std::string FromWhere(TStartupPlace place, const std::string& name)
{
    std::string words = PlaceWords(place);
    if (IsRunKey(place)) {
        words += " (" + name + ")";
    }
    return words;
}

// An entry of Windows' startup, read, and what a takeover makes of it.
struct TLookedAt {
    TStartupEntry Entry;
    std::optional<TStartupCommand> Command;
    // The line that starts it in Zemko.CFG; for an entry that cannot be read, what it holds.
    std::string Line;
    TSwitchValue Switch;
    // Set when it is not taken: the rest of its list line, which says why.
    std::optional<std::string> Verdict;
};

std::string FaultVerdict(TCommandFault fault)
{
    switch (fault) {
    case TCommandFault::Empty:
        return "Empty (left on)";
    case TCommandFault::UnclosedQuote:
        return "Has a quote that does not close (left on)";
    case TCommandFault::NoProgram:
        return "Non exists (left on)";
    }
    return {};
}

// Reads the entry's command: a Run value's command line, or a Startup folder's file as it stands.
void ReadCommand(TLookedAt& item, TStartupSystem& system)
{
    const TStartupEntry& entry = item.Entry;
    if (!entry.Command) {
        item.Line = entry.Name;
        item.Verdict = "Not a command line (left on)";
        return;
    }
    if (!IsRunKey(entry.Place)) {
        item.Command = TStartupCommand{*entry.Command, {}};
        item.Line = *entry.Command;
        return;
    }
    const TCommandReading reading = ReadRunCommand(*entry.Command, system.Lookup());
    if (!reading.Command) {
        item.Line = entry.Command->empty() ? entry.Name : *entry.Command;
        item.Verdict = FaultVerdict(reading.Fault);
        return;
    }
    item.Command = reading.Command;
    item.Line = ConfigLineFor(*reading.Command);
    if (item.Line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        item.Line = *entry.Command;
        item.Verdict = "Holds a line end, which a line of Zemko.CFG cannot (left on)";
    }
}

bool StartsZemko(const TLookedAt& item, TStartupSystem& system)
{
    const std::string own = UpperCase(system.OwnProgram());
    const std::string program = UpperCase(system.Lookup().Expand(item.Command->Program));
    if (program == own) {
        return true;
    }
    if (IsRunKey(item.Entry.Place)) {
        return false;
    }
    const std::optional<std::string> target = system.ShortcutTarget(item.Command->Program);
    return target && UpperCase(*target) == own;
}

// Decides whether the entry is taken; `starts` are those of Zemko.CFG.
void Judge(TLookedAt& item, TStartupSystem& system, const std::vector<TStart>& starts)
{
    ReadCommand(item, system);
    if (item.Verdict) {
        return;
    }
    if (StartsZemko(item, system)) {
        item.Verdict = "Zemko itself (left as it is)";
        return;
    }
    item.Switch = system.Switch(item.Entry.Place, item.Entry.Name);
    switch (ReadSwitch(item.Switch)) {
    case TSwitchState::Unreadable:
        item.Verdict = "Its switch in Task Manager is not one Windows writes (left as it is)";
        return;
    case TSwitchState::Off:
        item.Verdict = "Switched off already (left off)";
        return;
    case TSwitchState::On:
        break;
    }
    const TStart start = StartOf(item.Command->Program, item.Command->Arguments, system.Lookup());
    if (std::find(starts.begin(), starts.end(), start) != starts.end()) {
        item.Verdict = "In Zemko.CFG already (left on: switch it off in Task Manager, or it starts twice)";
        return;
    }
    if (!system.MaySwitch(item.Entry.Place)) {
        item.Verdict = IsMachinePlace(item.Entry.Place)
                           ? "Not taken: an entry of every account, which only an administrator may switch off"
                           : "Not taken: this account may not switch it off";
    }
}

std::vector<std::string> LinesOfText(const std::string& bytes, const TAnsiCodec& codec)
{
    std::vector<std::string> lines;
    ForEachLine(DecodeText(bytes, codec.FromAnsi), [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Zemko.CFG as written must read back with the new lines last: only then may anything be
// switched off.
void WriteConfigWith(TStartupSystem& system, const std::optional<std::string>& before,
                     const std::vector<std::string>& added)
{
    system.ReplaceConfig(AddConfigLines(before.value_or(std::string()), added, system.Codec()));
    const std::optional<std::string> after = system.ReadConfig();
    const std::vector<std::string> lines = after ? LinesOfText(*after, system.Codec()) : std::vector<std::string>();
    if (lines.size() < added.size() || !std::equal(added.begin(), added.end(), lines.end() - added.size())) {
        throw Exception(ConfigName + " did not read back with its new lines");
    }
}

std::string ShortcutLine(const TOwnShortcut& shortcut)
{
    std::string line = "Zemko at logon: " + shortcut.Path + (shortcut.Made ? " made" : " kept");
    if (shortcut.NameTaken) {
        line += " (another file in your Startup folder has the usual name, and was left alone)";
    }
    return line;
}

// Zemko's own start at logon, its switch on whatever was done to it before.
TOwnShortcut PutZemkoAtLogon(TStartupSystem& system)
{
    TOwnShortcut shortcut = system.MakeSureOfOwnShortcut();
    const std::string name = ExtractFileName(shortcut.Path);
    if (ReadSwitch(system.Switch(TStartupPlace::UserStartupFolder, name)) != TSwitchState::On) {
        system.DeleteSwitch(TStartupPlace::UserStartupFolder, name);
    }
    return shortcut;
}

// The record so far; an unreadable one stops the takeover before it changes anything, since
// writing over it would lose what a giving back needs.
TTakeOverRecord RecordSoFar(TStartupSystem& system)
{
    const std::optional<std::string> text = system.ReadRecord();
    if (!text) {
        return {};
    }
    std::optional<TTakeOverRecord> record = ReadRecord(*text);
    if (!record) {
        throw Exception(RecordName + " is not a record Zemko can read: move it away, then try again");
    }
    return std::move(*record);
}

struct TTaking {
    TLookedAt Item;
    TStart Start;
    bool LineAdded = true;
};

TTakenEntry TakenEntryOf(const TTaking& taking)
{
    return {taking.Item.Entry.Place, taking.Item.Entry.Name, taking.Item.Line, taking.LineAdded,
            taking.Item.Switch.Bytes};
}

// The line of an entry that could not be switched off goes, unless another entry of the same
// start was switched off: that one's line it becomes.
void HandOverOrTakeBackLine(const std::vector<TTaking>& takings, const std::vector<std::size_t>& failed,
                            std::size_t i, std::vector<TTakenEntry>::iterator recorded,
                            std::vector<std::string>& linesBack)
{
    for (std::size_t j = 0; j < takings.size(); ++j) {
        const bool switchedOff = std::find(failed.begin(), failed.end(), j) == failed.end();
        if (switchedOff && takings[j].Item.Line == takings[i].Item.Line) {
            recorded[static_cast<std::ptrdiff_t>(j)].LineAdded = true;
            return;
        }
    }
    linesBack.push_back(takings[i].Item.Line);
}

// Takes the lines of the entries that could not be switched off out of Zemko.CFG again, and
// those entries out of the record, so that none of them starts twice.
void TakeBack(TStartupSystem& system, const std::vector<std::string>& lines, TTakeOverRecord& record,
              std::size_t first, const std::vector<std::size_t>& failed, TStartupReport& report)
{
    try {
        const std::optional<std::string> config = system.ReadConfig();
        system.ReplaceConfig(RemoveConfigLines(config.value_or(std::string()), lines, system.Codec()).Bytes);
        for (auto i = failed.rbegin(); i != failed.rend(); ++i) {
            record.Entries.erase(record.Entries.begin() + static_cast<std::ptrdiff_t>(first + *i));
        }
        system.WriteRecord(RecordText(record));
    } catch (const std::exception& error) {
        report.Lines.push_back(ConfigName + " still starts what could not be switched off (" + error.what() +
                               "): take those lines out by hand, or they start twice");
    }
}

// The steps that come after Zemko.CFG holds every line: Zemko at logon, the record, and only
// then the switches. Returns how many entries were switched off.
std::size_t SwitchOff(TStartupSystem& system, const std::vector<TTaking>& takings, TTakeOverRecord record,
                      TStartupReport& report)
{
    const TOwnShortcut shortcut = PutZemkoAtLogon(system);
    report.Lines.push_back(ShortcutLine(shortcut));
    if (shortcut.Made) {
        record.OwnShortcut = shortcut.Path;
    }
    const std::size_t first = record.Entries.size();
    for (const TTaking& taking : takings) {
        record.Entries.push_back(TakenEntryOf(taking));
    }
    system.WriteRecord(RecordText(record));

    std::vector<std::string> linesBack;
    std::vector<std::size_t> failed;
    const std::uint64_t now = system.NowFileTime();
    for (std::size_t i = 0; i < takings.size(); ++i) {
        const TLookedAt& item = takings[i].Item;
        try {
            system.SetSwitch(item.Entry.Place, item.Entry.Name, SwitchedOffValue(item.Switch, now));
            report.Lines.push_back(item.Line + " Taken from " + FromWhere(item.Entry.Place, item.Entry.Name));
        } catch (const std::exception& error) {
            report.Lines.push_back(item.Line + " Not taken, since its switch could not be written: " + error.what());
            failed.push_back(i);
        }
    }
    for (const std::size_t i : failed) {
        if (takings[i].LineAdded) {
            HandOverOrTakeBackLine(takings, failed, i, record.Entries.begin() + static_cast<std::ptrdiff_t>(first),
                                   linesBack);
        }
    }
    if (!failed.empty()) {
        TakeBack(system, linesBack, record, first, failed, report);
    }
    return takings.size() - failed.size();
}

std::string TakenStatus(std::size_t taken)
{
    if (taken == 0) {
        return "Nothing to take over";
    }
    return std::to_string(taken) + (taken == 1 ? " program" : " programs") +
           " taken over and switched off; /GIVEBACK undoes it";
}

}  // namespace

std::optional<TStartupAction> StartupActionOf(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        return std::nullopt;
    }
    const std::string argument = UpperCase(arguments.front());
    if (argument == "/TAKEOVER") {
        return TStartupAction::TakeOver;
    }
    if (argument == "/GIVEBACK") {
        return TStartupAction::GiveBack;
    }
    return std::nullopt;
}

TStartupReport TakeOverStartup(TStartupSystem& system)
{
    TStartupReport report;
    try {
        TTakeOverRecord record = RecordSoFar(system);
        const std::optional<std::string> config = system.ReadConfig();
        const std::vector<TStart> starts = StartsOfConfig(config, system.Codec(), system.Lookup());
        std::vector<TTaking> takings;
        std::vector<std::string> added;
        for (TStartupEntry& entry : system.Entries()) {
            TLookedAt item;
            item.Entry = std::move(entry);
            Judge(item, system, starts);
            if (item.Verdict) {
                report.Lines.push_back(item.Line + " " + *item.Verdict);
                continue;
            }
            TTaking taking;
            taking.Item = item;
            taking.Start = StartOf(item.Command->Program, item.Command->Arguments, system.Lookup());
            // The same start twice in Windows' startup: both are switched off, one line starts it.
            taking.LineAdded = std::none_of(takings.begin(), takings.end(),
                                            [&](const TTaking& t) { return t.Start == taking.Start; });
            if (taking.LineAdded) {
                added.push_back(item.Line);
            }
            takings.push_back(std::move(taking));
        }
        if (takings.empty()) {
            report.Status = TakenStatus(0);
            return report;
        }
        WriteConfigWith(system, config, added);
        record.ConfigMade = record.ConfigMade || !config;
        report.Lines.push_back(ConfigName + ": " + std::to_string(added.size()) +
                               (added.size() == 1 ? " line added" : " lines added"));
        report.Status = TakenStatus(SwitchOff(system, takings, std::move(record), report));
    } catch (const std::exception& error) {
        report.Lines.push_back(std::string("Nothing switched off: ") + error.what());
        report.Status = "Nothing taken over";
    }
    return report;
}

namespace {

// Puts an entry's switch back as it was before the takeover: no value, or its old bytes.
void SwitchBackOn(TStartupSystem& system, const TTakenEntry& entry)
{
    if (entry.SwitchBefore) {
        system.SetSwitch(entry.Place, entry.Name, *entry.SwitchBefore);
    } else {
        system.DeleteSwitch(entry.Place, entry.Name);
    }
}

// Switches on what may be; returns the entries switched on, and keeps the others in `left`.
std::vector<TTakenEntry> SwitchOn(TStartupSystem& system, const std::vector<TTakenEntry>& entries,
                                  std::vector<TTakenEntry>& left, TStartupReport& report)
{
    std::vector<TTakenEntry> on;
    for (const TTakenEntry& entry : entries) {
        if (!system.MaySwitch(entry.Place)) {
            report.Lines.push_back(entry.Line + " Not given back: an entry of every account, which only an "
                                                "administrator may switch on (its line stays in " + ConfigName + ")");
            left.push_back(entry);
            continue;
        }
        try {
            SwitchBackOn(system, entry);
            on.push_back(entry);
        } catch (const std::exception& error) {
            report.Lines.push_back(entry.Line + " Not given back: " + error.what() + " (its line stays in " +
                                   ConfigName + ")");
            left.push_back(entry);
        }
    }
    return on;
}

std::string GivenBackLine(const TTakenEntry& entry, bool lineFound)
{
    std::string line = entry.Line + " Given back to " + FromWhere(entry.Place, entry.Name);
    if (!lineFound) {
        line += "; its line was not in " + ConfigName + " any more";
    }
    return line;
}

// Takes the lines of the entries switched on out of Zemko.CFG. When the file cannot be written,
// they stay in the record, so that giving back again takes them out.
void TakeLinesOut(TStartupSystem& system, const std::vector<TTakenEntry>& on, std::vector<TTakenEntry>& left,
                  TStartupReport& report)
{
    std::vector<std::string> lines;
    for (const TTakenEntry& entry : on) {
        if (entry.LineAdded) {
            lines.push_back(entry.Line);
        }
    }
    try {
        const std::optional<std::string> config = system.ReadConfig();
        const TConfigRemoval removal = RemoveConfigLines(config.value_or(std::string()), lines, system.Codec());
        if (config && removal.Bytes != *config) {
            system.ReplaceConfig(removal.Bytes);
        }
        std::size_t next = 0;
        for (const TTakenEntry& entry : on) {
            report.Lines.push_back(GivenBackLine(entry, !entry.LineAdded || removal.Removed[next]));
            next += entry.LineAdded ? 1 : 0;
        }
    } catch (const std::exception& error) {
        report.Lines.push_back("Switched on again, but " + std::string(error.what()) +
                               ": their lines still start them from Zemko too");
        left.insert(left.end(), on.begin(), on.end());
    }
}

// A Zemko.CFG that only the takeover wrote goes with the last line it added.
void RemoveConfigMade(TStartupSystem& system, TTakeOverRecord& record, TStartupReport& report)
{
    if (!record.ConfigMade || !record.Entries.empty() || system.ReadConfig() != std::string()) {
        return;
    }
    record.ConfigMade = false;
    try {
        system.DeleteConfig();
        report.Lines.push_back(ConfigName + " removed: the takeover had made it, and nothing is left in it");
    } catch (const std::exception& error) {
        report.Lines.push_back(ConfigName + ", empty now, was not removed: " + error.what());
    }
}

// Zemko's own shortcut goes once nothing it took is left switched off.
void RemoveZemkoFromLogon(TStartupSystem& system, TTakeOverRecord& record, TStartupReport& report)
{
    if (!record.OwnShortcut || !record.Entries.empty()) {
        return;
    }
    try {
        system.RemoveOwnShortcut(*record.OwnShortcut);
        report.Lines.push_back("Zemko at logon: " + *record.OwnShortcut + " removed");
        record.OwnShortcut.reset();
    } catch (const std::exception& error) {
        report.Lines.push_back("Zemko at logon: " + *record.OwnShortcut + " not removed: " + error.what());
    }
}

}  // namespace

TStartupReport GiveStartupBack(TStartupSystem& system)
{
    TStartupReport report;
    try {
        const std::optional<std::string> text = system.ReadRecord();
        if (!text) {
            report.Lines.push_back("Nothing to give back: there is no " + RecordName + " in this folder");
            report.Status = "Nothing to give back";
            return report;
        }
        std::optional<TTakeOverRecord> record = ReadRecord(*text);
        if (!record) {
            report.Lines.push_back("Nothing given back: " + RecordName + " is not a record Zemko can read");
            report.Status = "Nothing given back";
            return report;
        }
        std::vector<TTakenEntry> left;
        const std::vector<TTakenEntry> on = SwitchOn(system, record->Entries, left, report);
        TakeLinesOut(system, on, left, report);
        record->Entries = std::move(left);
        RemoveZemkoFromLogon(system, *record, report);
        RemoveConfigMade(system, *record, report);
        if (record->Entries.empty() && !record->OwnShortcut) {
            system.DeleteRecord();
            report.Status = "All given back: Windows starts them at logon again";
        } else {
            system.WriteRecord(RecordText(*record));
            report.Status = "Not all given back: see the list, then /GIVEBACK again";
        }
    } catch (const std::exception& error) {
        report.Lines.push_back(std::string("Giving back stopped: ") + error.what());
        report.Status = "Not all given back";
    }
    return report;
}
