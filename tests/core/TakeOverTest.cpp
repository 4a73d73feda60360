#include "core/TakeOver.h"

#include "core/AsciiCase.h"
#include "core/Exceptions.h"
#include "core/TakeOverRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t Now = 0x01DB'1234'5678'9ABCull;
const std::string Zemko = "C:\\Tools\\Zemko\\Zemko64.exe";
const std::string OwnShortcut = "C:\\Users\\Me\\Startup\\Zemko.lnk";
// Switched off at Now, as the takeover writes it.
const std::string Off = std::string("\x03\0\0\0", 4) + std::string("\xBC\x9A\x78\x56\x34\x12\xDB\x01", 8);

// A machine whose startup, files and failures a test sets; it records what was changed.
class MadeUpStartup : public TStartupSystem {
public:
    std::vector<TStartupEntry> StartupEntries;
    std::map<std::pair<TStartupPlace, std::string>, TSwitchValue> Switches;
    std::set<TStartupPlace> Refused;
    std::set<std::string> Files;  // upper-cased full paths
    std::map<std::string, std::string> Shortcuts;
    std::optional<std::string> Config;
    std::optional<std::string> Record;
    bool ShortcutThere = false;

    // Failures, each of one step.
    bool ConfigWriteFails = false;
    bool ConfigReadsBackOld = false;
    bool ShortcutFails = false;
    bool RecordWriteFails = false;
    std::set<std::string> SwitchWritesFailFor;

    int ConfigWrites = 0;
    std::vector<std::string> SwitchesWritten;

    std::vector<TStartupEntry> Entries() override { return StartupEntries; }
    TSwitchValue Switch(TStartupPlace place, const std::string& name) override
    {
        const auto found = Switches.find({place, name});
        return found == Switches.end() ? TSwitchValue{} : found->second;
    }
    bool MaySwitch(TStartupPlace place) override { return Refused.count(place) == 0; }
    void SetSwitch(TStartupPlace place, const std::string& name, const std::string& bytes) override
    {
        if (SwitchWritesFailFor.count(name) != 0) {
            throw Exception("Access denied");
        }
        Switches[{place, name}] = TSwitchValue{bytes, true};
        SwitchesWritten.push_back(name);
    }
    void DeleteSwitch(TStartupPlace place, const std::string& name) override
    {
        Switches.erase({place, name});
        SwitchesWritten.push_back(name);
    }

    // Made at each call: the lookup reads this object's files, and tests copy the object.
    const TProgramLookup& Lookup() override
    {
        lookup_ = MadeUpLookup();
        return lookup_;
    }
    std::optional<std::string> ShortcutTarget(const std::string& path) override
    {
        const auto found = Shortcuts.find(path);
        return found == Shortcuts.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::string OwnProgram() override { return Zemko; }
    std::uint64_t NowFileTime() override { return Now; }

    const TAnsiCodec& Codec() override { return codec_; }
    std::optional<std::string> ReadConfig() override
    {
        return ConfigReadsBackOld && ConfigWrites > 0 ? configBefore_ : Config;
    }
    void ReplaceConfig(const std::string& bytes) override
    {
        if (ConfigWriteFails) {
            throw EInOutError(5, "Zemko.CFG could not be written: Access denied");
        }
        configBefore_ = Config;
        Config = bytes;
        ++ConfigWrites;
    }

    void DeleteConfig() override { Config.reset(); }

    std::optional<std::string> ReadRecord() override { return Record; }
    void WriteRecord(const std::string& text) override
    {
        if (RecordWriteFails) {
            throw EInOutError(5, "Zemko.TakeOver.txt could not be written: Access denied");
        }
        Record = text;
    }
    void DeleteRecord() override { Record.reset(); }

    TOwnShortcut MakeSureOfOwnShortcut() override
    {
        if (ShortcutFails) {
            throw EInOutError(5, "Zemko.lnk could not be made: Access denied");
        }
        const bool made = !ShortcutThere;
        ShortcutThere = true;
        return {OwnShortcut, made, false};
    }
    void RemoveOwnShortcut(const std::string& path) override
    {
        EXPECT_EQ(path, OwnShortcut);
        ShortcutThere = false;
    }

    void AddFile(const std::string& path) { Files.insert(UpperCase(path)); }

private:
    TProgramLookup MadeUpLookup()
    {
        return {
        [this](const std::string& path) { return Files.count(UpperCase(path)) != 0; },
        [](std::string_view text) {
            std::string expanded(text);
            const std::string name = "%APPS%";
            for (std::size_t at; (at = expanded.find(name)) != std::string::npos;) {
                expanded.replace(at, name.size(), "C:\\Apps");
            }
            return expanded;
        },
        [this](const std::string& name) -> std::optional<std::string> {
            const std::string path = "C:\\Windows\\System32\\" + name;
            return Files.count(UpperCase(path)) != 0 ? std::optional<std::string>(path) : std::nullopt;
        }};
    }

    TProgramLookup lookup_;
    TAnsiCodec codec_{[](std::string_view text) { return std::string(text); },
                      [](std::string_view text) { return std::optional<std::string>(std::string(text)); }};
    std::optional<std::string> configBefore_;
};

TStartupEntry RunValue(TStartupPlace place, std::string name, std::optional<std::string> command)
{
    return {place, std::move(name), std::move(command)};
}

bool IsOff(const MadeUpStartup& system, TStartupPlace place, const std::string& name)
{
    const auto found = system.Switches.find({place, name});
    return found != system.Switches.end() && found->second.Bytes == Off;
}

// A machine with a program or two to take: the usual shape of a user's startup.
MadeUpStartup UsualMachine()
{
    MadeUpStartup system;
    system.AddFile("C:\\Program Files\\Sync\\sync.exe");
    system.AddFile("C:\\Apps\\Chat\\chat.exe");
    system.AddFile("C:\\Users\\Me\\Startup\\Backup.lnk");
    system.StartupEntries = {
        RunValue(TStartupPlace::UserRun, "Sync", "\"C:\\Program Files\\Sync\\sync.exe\" --minimized"),
        RunValue(TStartupPlace::MachineRun, "Chat", "%APPS%\\Chat\\chat.exe /background"),
        RunValue(TStartupPlace::UserStartupFolder, "Backup.lnk", "C:\\Users\\Me\\Startup\\Backup.lnk"),
    };
    system.Config = "/500\r\nC:\\Tools\\mail.exe";
    return system;
}

const std::string UsualTaken = "/500\r\nC:\\Tools\\mail.exe\r\n"
                               "\"C:\\Program Files\\Sync\\sync.exe\" --minimized\r\n"
                               "\"%APPS%\\Chat\\chat.exe\" /background\r\n"
                               "C:\\Users\\Me\\Startup\\Backup.lnk\r\n";

TEST(TakeOverTest, OnlyTheOneArgumentAsksForATakeOverOrAGivingBack)
{
    const struct {
        std::vector<std::string> arguments;
        std::optional<TStartupAction> action;
    } rows[] = {
        {{"/TAKEOVER"}, TStartupAction::TakeOver},
        {{"/takeover"}, TStartupAction::TakeOver},
        {{"/GiveBack"}, TStartupAction::GiveBack},
        {{}, std::nullopt},
        {{"/TAKEOVER", "/500"}, std::nullopt},
        {{"/500", "/GIVEBACK"}, std::nullopt},
        {{"/TAKEOVER "}, std::nullopt},
        {{"TAKEOVER"}, std::nullopt},
        {{"/TAKEOVER:1"}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.empty() ? std::string("none") : row.arguments.front());
        EXPECT_EQ(StartupActionOf(row.arguments), row.action);
    }
}

TEST(TakeOverTest, TakesEachEntryIntoZemkoCfgAndThenSwitchesItOff)
{
    MadeUpStartup system = UsualMachine();
    const TStartupReport report = TakeOverStartup(system);

    EXPECT_EQ(system.Config, UsualTaken);
    EXPECT_TRUE(IsOff(system, TStartupPlace::UserRun, "Sync"));
    EXPECT_TRUE(IsOff(system, TStartupPlace::MachineRun, "Chat"));
    EXPECT_TRUE(IsOff(system, TStartupPlace::UserStartupFolder, "Backup.lnk"));
    EXPECT_TRUE(system.ShortcutThere);
    const std::vector<std::string> expected = {
        "Zemko.CFG: 3 lines added",
        "Zemko at logon: " + OwnShortcut + " made",
        "\"C:\\Program Files\\Sync\\sync.exe\" --minimized Taken from your Run key (Sync)",
        "\"%APPS%\\Chat\\chat.exe\" /background Taken from every account's Run key (Chat)",
        "C:\\Users\\Me\\Startup\\Backup.lnk Taken from your Startup folder",
    };
    EXPECT_EQ(report.Lines, expected);
    EXPECT_EQ(report.Status, "3 programs taken over and switched off; /GIVEBACK undoes it");

    const std::optional<TTakeOverRecord> record = ReadRecord(system.Record.value_or(""));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->Entries.size(), 3u);
    EXPECT_EQ(record->Entries[1].Place, TStartupPlace::MachineRun);
    EXPECT_EQ(record->Entries[1].Name, "Chat");
    EXPECT_EQ(record->Entries[1].Line, "\"%APPS%\\Chat\\chat.exe\" /background");
    EXPECT_FALSE(record->Entries[1].SwitchBefore);
    EXPECT_EQ(record->OwnShortcut, OwnShortcut);
}

TEST(TakeOverTest, ASecondTakeOverChangesNothing)
{
    MadeUpStartup system = UsualMachine();
    TakeOverStartup(system);
    const std::optional<std::string> config = system.Config;
    const std::optional<std::string> record = system.Record;
    const auto switches = system.Switches;
    system.SwitchesWritten.clear();

    const TStartupReport report = TakeOverStartup(system);
    EXPECT_EQ(system.Config, config);
    EXPECT_EQ(system.Record, record);
    EXPECT_TRUE(system.SwitchesWritten.empty());
    EXPECT_EQ(system.Switches.size(), switches.size());
    EXPECT_EQ(report.Status, "Nothing to take over");
}

// One entry on a machine, and what the takeover makes of it.
struct EntryRow {
    const char* what;
    TStartupEntry entry;
    std::optional<std::string> switchBytes;
    bool switchBinary;
    bool refused;
    std::string config;
    std::string line;  // its line in the list
    bool taken;
};

TEST(TakeOverTest, TakesOnlyWhatWindowsWouldStartAndZemkoDoesNotYet)
{
    const std::string on = std::string("\x02", 1) + std::string(11, '\0');
    const std::string sync = "\"C:\\Program Files\\Sync\\sync.exe\" --minimized";
    const EntryRow rows[] = {
        {"a quoted command line", RunValue(TStartupPlace::UserRun, "Sync", sync), {}, true, false, "",
         sync + " Taken from your Run key (Sync)", true},
        {"switched on explicitly", RunValue(TStartupPlace::UserRun, "Sync", sync), on, true, false, "",
         sync + " Taken from your Run key (Sync)", true},
        {"an unquoted one with a blank, split where the program exists",
         RunValue(TStartupPlace::MachineRun32, "S", "C:\\Program Files\\Sync\\sync.exe -q"), {}, true, false, "",
         "\"C:\\Program Files\\Sync\\sync.exe\" -q Taken from every account's Run key for 32-bit programs (S)",
         true},
        {"a bare name, found in the system folder", RunValue(TStartupPlace::UserRun, "R", "rundll32.exe x.dll,Go"),
         {}, true, false, "", "\"C:\\Windows\\System32\\rundll32.exe\" x.dll,Go Taken from your Run key (R)", true},
        {"a file of every account's Startup folder",
         RunValue(TStartupPlace::CommonStartupFolder, "Backup.lnk", "C:\\Users\\Me\\Startup\\Backup.lnk"), {}, true,
         false, "", "C:\\Users\\Me\\Startup\\Backup.lnk Taken from every account's Startup folder", true},
        {"switched off already", RunValue(TStartupPlace::UserRun, "Sync", sync), Off, true, false, "",
         sync + " Switched off already (left off)", false},
        {"switched off, status 07",
         RunValue(TStartupPlace::UserRun, "Sync", sync), std::string("\x07", 1) + std::string(11, '\0'), true,
         false, "", sync + " Switched off already (left off)", false},
        {"a switch that is short", RunValue(TStartupPlace::UserRun, "Sync", sync), std::string("\x03\0", 2), true,
         false, "", sync + " Its switch in Task Manager is not one Windows writes (left as it is)", false},
        {"a switch of another type", RunValue(TStartupPlace::UserRun, "Sync", sync), Off, false, false, "",
         sync + " Its switch in Task Manager is not one Windows writes (left as it is)", false},
        {"Zemko itself", RunValue(TStartupPlace::UserRun, "Zemko", "\"C:\\TOOLS\\ZEMKO\\zemko64.exe\" /IDLE"), {},
         true, false, "", "\"C:\\TOOLS\\ZEMKO\\zemko64.exe\" /IDLE Zemko itself (left as it is)", false},
        {"a shortcut to Zemko",
         RunValue(TStartupPlace::UserStartupFolder, "Old Zemko.lnk", "C:\\Users\\Me\\Startup\\Old Zemko.lnk"), {},
         true, false, "", "C:\\Users\\Me\\Startup\\Old Zemko.lnk Zemko itself (left as it is)", false},
        {"in Zemko.CFG already, written otherwise", RunValue(TStartupPlace::UserRun, "Sync", sync), {}, true, false,
         "/ONCE \"C:\\PROGRAM FILES\\SYNC\\SYNC.EXE\"  --minimized \r\n",
         sync + " In Zemko.CFG already (left on: switch it off in Task Manager, or it starts twice)", false},
        {"a program that exists nowhere", RunValue(TStartupPlace::UserRun, "Gone", "C:\\Gone\\gone.exe -x"), {},
         true, false, "", "C:\\Gone\\gone.exe -x Non exists (left on)", false},
        {"a value with a line end in its arguments",
         RunValue(TStartupPlace::UserRun, "Sync", "\"C:\\Program Files\\Sync\\sync.exe\" a\nb"), {}, true, false,
         "", "\"C:\\Program Files\\Sync\\sync.exe\" a\nb Holds a line end, which a line of Zemko.CFG cannot (left on)",
         false},
        {"a value that is not text", RunValue(TStartupPlace::UserRun, "Number", std::nullopt), {}, true, false, "",
         "Number Not a command line (left on)", false},
        {"an empty value", RunValue(TStartupPlace::UserRun, "Blank", ""), {}, true, false, "",
         "Blank Empty (left on)", false},
        {"a quote that does not close", RunValue(TStartupPlace::UserRun, "Q", "\"C:\\Program Files\\Sync"), {},
         true, false, "", "\"C:\\Program Files\\Sync Has a quote that does not close (left on)", false},
        {"a machine entry without an administrator's rights",
         RunValue(TStartupPlace::MachineRun, "Sync", sync), {}, true, true, "",
         sync + " Not taken: an entry of every account, which only an administrator may switch off", false},
    };
    for (const EntryRow& row : rows) {
        SCOPED_TRACE(row.what);
        MadeUpStartup system;
        system.AddFile("C:\\Program Files\\Sync\\sync.exe");
        system.AddFile("C:\\Windows\\System32\\rundll32.exe");
        system.AddFile(Zemko);
        system.Shortcuts["C:\\Users\\Me\\Startup\\Old Zemko.lnk"] = Zemko;
        system.StartupEntries = {row.entry};
        if (row.switchBytes) {
            system.Switches[{row.entry.Place, row.entry.Name}] = TSwitchValue{row.switchBytes, row.switchBinary};
        }
        if (row.refused) {
            system.Refused.insert(row.entry.Place);
        }
        system.Config = row.config;
        const auto switchesBefore = system.Switches;

        const TStartupReport report = TakeOverStartup(system);
        ASSERT_FALSE(report.Lines.empty());
        EXPECT_EQ(report.Lines.back(), row.line);
        EXPECT_EQ(IsOff(system, row.entry.Place, row.entry.Name), row.taken || row.switchBytes == Off);
        EXPECT_EQ(system.ConfigWrites, row.taken ? 1 : 0);
        EXPECT_EQ(system.ShortcutThere, row.taken);
        if (!row.taken) {
            EXPECT_EQ(system.Config, row.config);
            EXPECT_EQ(system.Switches.size(), switchesBefore.size());
            EXPECT_FALSE(system.Record);
        }
    }
}

TEST(TakeOverTest, TheSameStartTwiceIsSwitchedOffTwiceAndListedOnce)
{
    MadeUpStartup system;
    system.AddFile("C:\\Sync\\sync.exe");
    system.StartupEntries = {RunValue(TStartupPlace::UserRun, "Sync", "C:\\Sync\\sync.exe"),
                             RunValue(TStartupPlace::MachineRun, "Sync", "\"C:\\Sync\\sync.exe\"")};
    TakeOverStartup(system);
    EXPECT_EQ(system.Config, "\"C:\\Sync\\sync.exe\"\r\n");
    EXPECT_TRUE(IsOff(system, TStartupPlace::UserRun, "Sync"));
    EXPECT_TRUE(IsOff(system, TStartupPlace::MachineRun, "Sync"));

    GiveStartupBack(system);
    EXPECT_EQ(system.Config, std::nullopt);
    EXPECT_TRUE(system.Switches.empty());
}

// A step before the switches that fails: nothing is switched off, and Zemko.CFG keeps every
// line it had.
struct FailureRow {
    const char* what;
    void (*fail)(MadeUpStartup&);
    std::string why;
};

TEST(TakeOverTest, AStepThatFailsSwitchesNothingOff)
{
    const FailureRow rows[] = {
        {"Zemko.CFG cannot be written", [](MadeUpStartup& s) { s.ConfigWriteFails = true; },
         "Nothing switched off: Zemko.CFG could not be written: Access denied"},
        {"Zemko.CFG does not read back", [](MadeUpStartup& s) { s.ConfigReadsBackOld = true; },
         "Nothing switched off: Zemko.CFG did not read back with its new lines"},
        {"the shortcut cannot be made", [](MadeUpStartup& s) { s.ShortcutFails = true; },
         "Nothing switched off: Zemko.lnk could not be made: Access denied"},
        {"the record cannot be written", [](MadeUpStartup& s) { s.RecordWriteFails = true; },
         "Nothing switched off: Zemko.TakeOver.txt could not be written: Access denied"},
        {"a record that is not one", [](MadeUpStartup& s) { s.Record = "not a record"; },
         "Nothing switched off: Zemko.TakeOver.txt is not a record Zemko can read: move it away, then try again"},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.what);
        MadeUpStartup system = UsualMachine();
        row.fail(system);
        const std::optional<std::string> configBefore = system.Config;

        const TStartupReport report = TakeOverStartup(system);
        EXPECT_TRUE(system.SwitchesWritten.empty());
        EXPECT_TRUE(system.Switches.empty());
        ASSERT_FALSE(report.Lines.empty());
        EXPECT_EQ(report.Lines.back(), row.why);
        EXPECT_EQ(report.Status, "Nothing taken over");
        if (system.ConfigWrites == 0) {
            EXPECT_EQ(system.Config, configBefore);
        } else {
            // What was written holds the user's lines as they were.
            EXPECT_EQ(system.Config->substr(0, configBefore->size()), *configBefore);
        }
    }
}

TEST(TakeOverTest, AnEntryWhoseSwitchCannotBeWrittenLosesItsLineAgain)
{
    MadeUpStartup system = UsualMachine();
    system.SwitchWritesFailFor = {"Chat"};
    const TStartupReport report = TakeOverStartup(system);

    EXPECT_EQ(system.Config, "/500\r\nC:\\Tools\\mail.exe\r\n"
                             "\"C:\\Program Files\\Sync\\sync.exe\" --minimized\r\n"
                             "C:\\Users\\Me\\Startup\\Backup.lnk\r\n");
    EXPECT_TRUE(IsOff(system, TStartupPlace::UserRun, "Sync"));
    EXPECT_FALSE(IsOff(system, TStartupPlace::MachineRun, "Chat"));
    const std::optional<TTakeOverRecord> record = ReadRecord(system.Record.value_or(""));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->Entries.size(), 2u);
    EXPECT_EQ(record->Entries[1].Name, "Backup.lnk");
    EXPECT_EQ(report.Status, "2 programs taken over and switched off; /GIVEBACK undoes it");
    EXPECT_NE(std::find(report.Lines.begin(), report.Lines.end(),
                        "\"%APPS%\\Chat\\chat.exe\" /background Not taken, since its switch could not be written: "
                        "Access denied"),
              report.Lines.end());
}

TEST(TakeOverTest, GivingBackUndoesExactlyTheTakeOver)
{
    MadeUpStartup system = UsualMachine();
    // The user's own: an entry switched off by hand, and a line of Zemko.CFG.
    system.AddFile("C:\\Games\\launcher.exe");
    system.StartupEntries.push_back(RunValue(TStartupPlace::UserRun, "Games", "C:\\Games\\launcher.exe"));
    system.Switches[{TStartupPlace::UserRun, "Games"}] = TSwitchValue{Off, true};
    const std::string configBefore = *system.Config;
    TakeOverStartup(system);
    // Options that the user put in front of a line taken over since.
    system.Config->replace(system.Config->find("\"%APPS%"), 0, "/LOW /ONCE ");

    const TStartupReport report = GiveStartupBack(system);
    EXPECT_EQ(system.Config, configBefore + "\r\n");
    ASSERT_EQ(system.Switches.size(), 1u);
    EXPECT_TRUE(IsOff(system, TStartupPlace::UserRun, "Games"));
    EXPECT_FALSE(system.ShortcutThere);
    EXPECT_FALSE(system.Record);
    const std::vector<std::string> expected = {
        "\"C:\\Program Files\\Sync\\sync.exe\" --minimized Given back to your Run key (Sync)",
        "\"%APPS%\\Chat\\chat.exe\" /background Given back to every account's Run key (Chat)",
        "C:\\Users\\Me\\Startup\\Backup.lnk Given back to your Startup folder",
        "Zemko at logon: " + OwnShortcut + " removed",
    };
    EXPECT_EQ(report.Lines, expected);
    EXPECT_EQ(report.Status, "All given back: Windows starts them at logon again");
}

TEST(TakeOverTest, AZemkoCfgThatTheTakeOverMadeGoesWithItsLastLine)
{
    for (const bool userLineSince : {false, true}) {
        SCOPED_TRACE(userLineSince ? "a line of the user's since" : "nothing else");
        MadeUpStartup system = UsualMachine();
        system.Config.reset();
        TakeOverStartup(system);
        if (userLineSince) {
            *system.Config += "C:\\Tools\\mail.exe\r\n";
        }
        const TStartupReport report = GiveStartupBack(system);
        EXPECT_EQ(system.Config, userLineSince ? std::optional<std::string>("C:\\Tools\\mail.exe\r\n") : std::nullopt);
        EXPECT_EQ(report.Lines.back() == "Zemko.CFG removed: the takeover had made it, and nothing is left in it",
                  !userLineSince);
        EXPECT_FALSE(system.Record);
    }
}

TEST(TakeOverTest, GivingBackPutsBackTheSwitchAsItWas)
{
    const std::string on = std::string("\x06", 1) + std::string(11, '\0');
    MadeUpStartup system = UsualMachine();
    system.Switches[{TStartupPlace::UserRun, "Sync"}] = TSwitchValue{on, true};
    TakeOverStartup(system);
    GiveStartupBack(system);
    ASSERT_EQ(system.Switches.size(), 1u);
    EXPECT_EQ(system.Switches[std::make_pair(TStartupPlace::UserRun, std::string("Sync"))].Bytes, on);
}

TEST(TakeOverTest, AnEntryThatCannotBeSwitchedOnKeepsItsLineAndZemkoStaysAtLogon)
{
    MadeUpStartup system = UsualMachine();
    TakeOverStartup(system);
    system.Refused.insert(TStartupPlace::MachineRun);

    const TStartupReport report = GiveStartupBack(system);
    EXPECT_EQ(system.Config, "/500\r\nC:\\Tools\\mail.exe\r\n\"%APPS%\\Chat\\chat.exe\" /background\r\n");
    EXPECT_TRUE(IsOff(system, TStartupPlace::MachineRun, "Chat"));
    EXPECT_TRUE(system.ShortcutThere);
    EXPECT_EQ(report.Status, "Not all given back: see the list, then /GIVEBACK again");
    const std::optional<TTakeOverRecord> record = ReadRecord(system.Record.value_or(""));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->Entries.size(), 1u);
    EXPECT_EQ(record->Entries[0].Name, "Chat");
    EXPECT_EQ(report.Lines[0], "\"%APPS%\\Chat\\chat.exe\" /background Not given back: an entry of every account, "
                               "which only an administrator may switch on (its line stays in Zemko.CFG)");

    // With the rights, the rest comes back.
    system.Refused.clear();
    GiveStartupBack(system);
    EXPECT_EQ(system.Config, "/500\r\nC:\\Tools\\mail.exe\r\n");
    EXPECT_FALSE(system.ShortcutThere);
    EXPECT_FALSE(system.Record);
}

TEST(TakeOverTest, GivingBackWithoutARecordChangesNothing)
{
    const struct {
        const char* what;
        std::optional<std::string> record;
        std::string line;
    } rows[] = {
        {"no record", std::nullopt, "Nothing to give back: there is no Zemko.TakeOver.txt in this folder"},
        {"a record cut short", "Zemko", "Nothing given back: Zemko.TakeOver.txt is not a record Zemko can read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MadeUpStartup system = UsualMachine();
        system.Record = row.record;
        const TStartupReport report = GiveStartupBack(system);
        EXPECT_EQ(report.Lines, std::vector<std::string>{row.line});
        EXPECT_EQ(system.ConfigWrites, 0);
        EXPECT_TRUE(system.SwitchesWritten.empty());
        EXPECT_EQ(system.Record, row.record);
    }
}

TEST(TakeOverTest, ALineTheUserTookOutIsGivenBackAllTheSame)
{
    MadeUpStartup system = UsualMachine();
    TakeOverStartup(system);
    system.Config = "/500\r\n";
    const TStartupReport report = GiveStartupBack(system);
    EXPECT_EQ(system.Config, "/500\r\n");
    EXPECT_TRUE(system.Switches.empty());
    EXPECT_EQ(report.Lines[0], "\"C:\\Program Files\\Sync\\sync.exe\" --minimized Given back to your Run key "
                               "(Sync); its line was not in Zemko.CFG any more");
}

}  // namespace
