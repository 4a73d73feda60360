// The record that a takeover of Windows' startup keeps beside Zemko.CFG, so that giving it back
// undoes exactly what was done, and nothing else.
#pragma once

#include "core/StartupPlace.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of Windows' startup that Zemko took over.
struct TTakenEntry {
    TStartupPlace Place = TStartupPlace::UserRun;
    // The Run value's name, or the file's name in its Startup folder: the name of its switch.
    std::string Name;
    // The line of Zemko.CFG that starts it in Zemko's run.
    std::string Line;
    // False when the line was in Zemko.CFG already for another entry taken with it, so that
    // giving this one back removes no line of the user's.
    bool LineAdded = true;
    // The switch's bytes before it was switched off; none when there was no value.
    std::optional<std::string> SwitchBefore;
};

struct TTakeOverRecord {
    std::vector<TTakenEntry> Entries;
    // Zemko's own shortcut in the user's Startup folder, when the takeover made it (one that was
    // there already stays when all is given back).
    std::optional<std::string> OwnShortcut;
    // True when there was no Zemko.CFG before the takeover, so that giving all back removes the
    // file it made once nothing is left in it.
    bool ConfigMade = false;
};

bool operator==(const TTakenEntry& a, const TTakenEntry& b);
bool operator==(const TTakeOverRecord& a, const TTakeOverRecord& b);

// The record as the text of its file, every line ended by LF:
//  - "Zemko takeover record 1", which names the file and its version;
//  - a line per entry, in order, of five fields separated by tabs: its place (PlaceName), its
//    name, its line, "1" or "0" for LineAdded, and the switch's bytes before, in hex (lower
//    case, two digits a byte, nothing for a value of no bytes), or "-" when there was no value;
//  - "Zemko.CFG made", when ConfigMade is set;
//  - "Own shortcut", a tab and its path, when there is one;
//  - "End", so that a file cut short at a line end is no record either.
// In the name, the line and the path, a backslash, tab, CR, LF and NUL are written "\\", "\t",
// "\r", "\n" and "\0"; every other byte stays as it is, so any text reads back as it was.
std::string RecordText(const TTakeOverRecord& record);

// The record that RecordText wrote; none for any text that is not one, whole (a file cut short,
// edited by hand beyond reading, or of another program), so that nothing is given back on a
// guess: another first or last line, anything after the last line end, an unknown place,
// another number of fields, a backslash before any other character or at a field's end, a CR
// or NUL not escaped, hex of an odd length or with another character, a LineAdded other than
// "1" or "0", a "Zemko.CFG made" line anywhere but after the entries and before the shortcut
// line, a shortcut line anywhere but just before "End". What an editor does when it saves
// the file again is accepted: CR LF line ends, upper-case hex, a UTF-8 mark in front. No entries
// is a record.
std::optional<TTakeOverRecord> ReadRecord(std::string_view text);
