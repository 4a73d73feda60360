// Taking over what Windows starts at logon: its entries moved into Zemko.CFG and switched off as
// Task Manager does, Zemko put at logon in their place; and giving them back. The order of the
// steps is what keeps every program started at the next logon, whatever step fails.
#pragma once

#include "core/ConfigFileEdit.h"
#include "core/StartupCommand.h"
#include "core/StartupPlace.h"
#include "core/StartupSwitch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One entry of Windows' startup, as read from its place.
struct TStartupEntry {
    TStartupPlace Place = TStartupPlace::UserRun;
    // The Run value's name, or the file's name in its Startup folder: the name of its switch.
    std::string Name;
    // A Run value's text (REG_SZ or REG_EXPAND_SZ, unexpanded); none for a value of another type.
    // For a file of a Startup folder, its full path.
    std::optional<std::string> Command;
};

// Zemko's own shortcut in the user's Startup folder, as made sure of.
struct TOwnShortcut {
    std::string Path;
    // True when it was made now, false when one to the same program and folder was there.
    bool Made = false;
    // True when a file of the usual name that is not Zemko's own shortcut was there, and so
    // another name was chosen.
    bool NameTaken = false;
};

// What the takeover asks of the machine. Each call that changes something throws an Exception
// whose message says why it failed; the takeover catches it, lists it and stops where the order
// of the steps says.
class TStartupSystem {
public:
    virtual ~TStartupSystem() = default;

    // Every entry of the places, in the order Task Manager lists them: the user's Run key, the
    // machine's (64-bit, then 32-bit), the user's Startup folder, every account's. A place that
    // does not exist has none; "desktop.ini" and folders are not entries.
    virtual std::vector<TStartupEntry> Entries() = 0;
    virtual TSwitchValue Switch(TStartupPlace place, const std::string& name) = 0;
    // False when this account may not write the place's switches (a machine place without an
    // administrator's rights).
    virtual bool MaySwitch(TStartupPlace place) = 0;
    virtual void SetSwitch(TStartupPlace place, const std::string& name, const std::string& bytes) = 0;
    virtual void DeleteSwitch(TStartupPlace place, const std::string& name) = 0;

    virtual const TProgramLookup& Lookup() = 0;
    // The target of a shortcut, none for a file that is not one (see ShortcutTarget).
    virtual std::optional<std::string> ShortcutTarget(const std::string& path) = 0;
    // The full path of the running Zemko.
    virtual std::string OwnProgram() = 0;
    virtual std::uint64_t NowFileTime() = 0;

    virtual const TAnsiCodec& Codec() = 0;
    // Zemko.CFG's bytes; none when there is no such file.
    virtual std::optional<std::string> ReadConfig() = 0;
    // Puts a new Zemko.CFG in place of the old in one step: written whole to a new file first,
    // so that a failure leaves the old one as it was.
    virtual void ReplaceConfig(const std::string& bytes) = 0;
    virtual void DeleteConfig() = 0;

    // The record's text; none when there is no record.
    virtual std::optional<std::string> ReadRecord() = 0;
    virtual void WriteRecord(const std::string& text) = 0;
    virtual void DeleteRecord() = 0;

    virtual TOwnShortcut MakeSureOfOwnShortcut() = 0;
    virtual void RemoveOwnShortcut(const std::string& path) = 0;
};

// What Zemko is asked to do with Windows' startup instead of a run.
enum class TStartupAction { TakeOver, GiveBack };

// "/TAKEOVER" or "/GIVEBACK", in any case, as the one argument; none for any other arguments.
// Anywhere else, in Zemko.CFG too, they are options that Zemko does not know.
std::optional<TStartupAction> StartupActionOf(const std::vector<std::string>& arguments);

// What a takeover or a giving back did, for the main window: a line per entry looked at and per
// step taken, and the text of the line under the list.
struct TStartupReport {
    std::vector<std::string> Lines;
    std::string Status;
};

// "/TAKEOVER". In this order: Zemko.CFG gets a line per entry taken and is read back; Zemko's
// own shortcut is made sure of, and its switch is on; the record is written; only then is each
// entry taken switched off. When a step before the switching fails, nothing is switched off.
// An entry is taken when Windows would start it (its switch on), its program exists, it is not
// Zemko, Zemko.CFG does not start it already and its switch may be written. Never deletes or
// changes a Run value, nor a file that it did not make.
TStartupReport TakeOverStartup(TStartupSystem& system);

// "/GIVEBACK": from the record, each entry taken is switched on again first, and only then its
// line taken out of Zemko.CFG; Zemko's own shortcut goes once no entry taken is left off, and the
// record once all is given back, with Zemko.CFG too when the takeover made it and nothing is left
// in it. An entry that cannot be switched on keeps its line.
TStartupReport GiveStartupBack(TStartupSystem& system);
