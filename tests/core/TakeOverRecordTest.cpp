#include "core/TakeOverRecord.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace {

const TStartupPlace AllPlaces[] = {
    TStartupPlace::UserRun,           TStartupPlace::MachineRun,          TStartupPlace::MachineRun32,
    TStartupPlace::UserStartupFolder, TStartupPlace::CommonStartupFolder,
};

TEST(TakeOverRecordPlace, EachPlaceIsNamedAndKnownBackByItsNameAlone)
{
    for (const TStartupPlace place : AllPlaces) {
        const std::string name(PlaceName(place));
        SCOPED_TRACE(name);
        EXPECT_EQ(PlaceNamed(name), place);
    }
    for (const char* other : {"", "hkcu run", "HKCU Run ", " HKCU Run", "HKCU", "HKLM Run64", "Startup"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(PlaceNamed(other), std::nullopt);
    }
}

TEST(TakeOverRecordPlace, RunKeysAndMachinePlaces)
{
    struct {
        TStartupPlace place;
        bool runKey;
        bool machine;
    } const cases[] = {
        {TStartupPlace::UserRun, true, false},
        {TStartupPlace::MachineRun, true, true},
        {TStartupPlace::MachineRun32, true, true},
        {TStartupPlace::UserStartupFolder, false, false},
        {TStartupPlace::CommonStartupFolder, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PlaceName(c.place)));
        EXPECT_EQ(IsRunKey(c.place), c.runKey);
        EXPECT_EQ(IsMachinePlace(c.place), c.machine);
    }
}

const std::string OffSwitch("\x03\0\0\0\x10\x5B\x2C\x7E\x4A\x32\xD9\x01", 12);
const std::string OnSwitch("\x02\0\0\0\0\0\0\0\0\0\0\0", 12);

// Every place, every kind of switch before, and the characters that the text escapes.
TTakeOverRecord RecordOfEveryKind()
{
    return {
        {
            {TStartupPlace::UserRun, "Sync", R"("C:\Program Files\Sync\sync.exe" --minimized)", true,
             std::nullopt},
            {TStartupPlace::MachineRun, "Tab\there", "\"C:\\x.exe\" a\tb", false, OnSwitch},
            {TStartupPlace::MachineRun32, "Line\r\nend\rand\n", "\"C:\\x.exe\" \\\\server\\share\\",
             true, std::string()},
            {TStartupPlace::UserStartupFolder, "Jos\xC3\xA9 \xE3\x83\x84.lnk",
             "C:\\Users\\Jos\xC3\xA9\\AppData\\Roaming\\x.lnk", true, OffSwitch},
            {TStartupPlace::CommonStartupFolder, std::string("nul\0 inside\\0", 13), "", true,
             std::string("\xFF\x00\x7F", 3)},
            {TStartupPlace::UserRun, "", "\\", false, std::nullopt},
        },
        "C:\\Users\\Jos\xC3\xA9\\Start Menu\\Startup\\Zemko.lnk",
    };
}

struct RoundTripCase {
    const char* what;
    TTakeOverRecord record;
};

TEST(TakeOverRecord, EveryRecordReadsBackAsItWasWritten)
{
    const RoundTripCase cases[] = {
        {"nothing taken", {}},
        {"only the own shortcut", {{}, "C:\\Start Menu\\Zemko.lnk"}},
        {"an empty shortcut path", {{}, ""}},
        {"every kind of entry", RecordOfEveryKind()},
        {"every kind of entry, no shortcut", {RecordOfEveryKind().Entries, std::nullopt}},
        {"Zemko.CFG made", {RecordOfEveryKind().Entries, "C:\\Start Menu\\Zemko.lnk", true}},
        {"Zemko.CFG made, nothing else", {{}, std::nullopt, true}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = RecordText(c.record);
        EXPECT_EQ(ReadRecord(text), c.record) << text;
    }
}

// Files of this version must be read by every later one: the text is checked byte by byte.
TEST(TakeOverRecord, TheTextIsLinesOfTabSeparatedFieldsBetweenAHeaderAndAnEnd)
{
    const TTakeOverRecord record{
        {
            {TStartupPlace::UserRun, "Sync\ttool", R"("C:\Sync\sync.exe" -m)", true, OffSwitch},
            {TStartupPlace::CommonStartupFolder, "a.lnk", "C:\\a.lnk\r\n", false, std::nullopt},
            {TStartupPlace::MachineRun32, "x", "x", true, std::string()},
        },
        "C:\\Startup\\Zemko.lnk",
    };
    EXPECT_EQ(RecordText(record), "Zemko takeover record 1\n"
                                  "HKCU Run\tSync\\ttool\t\"C:\\\\Sync\\\\sync.exe\" -m\t1\t03000000105b2c7e4a32d901\n"
                                  "Common Startup\ta.lnk\tC:\\\\a.lnk\\r\\n\t0\t-\n"
                                  "HKLM Run32\tx\tx\t1\t\n"
                                  "Own shortcut\tC:\\\\Startup\\\\Zemko.lnk\n"
                                  "End\n");
    EXPECT_EQ(RecordText({}), "Zemko takeover record 1\nEnd\n");
}

// The lines of a record, each joined with its LF.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) {
        text += std::string(line) + "\n";
    }
    return text;
}

struct TextCase {
    const char* what;
    std::string text;
};

TEST(TakeOverRecord, ATextSavedAgainByAnEditorReadsTheSame)
{
    const TTakeOverRecord record{
        {{TStartupPlace::MachineRun, "n", "l", true, OffSwitch}},
        "C:\\Zemko.lnk",
    };
    const TextCase cases[] = {
        {"as written", RecordText(record)},
        {"CR LF line ends",
         "Zemko takeover record 1\r\nHKLM Run\tn\tl\t1\t03000000105b2c7e4a32d901\r\n"
         "Own shortcut\tC:\\\\Zemko.lnk\r\nEnd\r\n"},
        {"CR LF and LF mixed",
         "Zemko takeover record 1\nHKLM Run\tn\tl\t1\t03000000105b2c7e4a32d901\r\n"
         "Own shortcut\tC:\\\\Zemko.lnk\nEnd\r\n"},
        {"upper-case hex", Lines({"Zemko takeover record 1", "HKLM Run\tn\tl\t1\t03000000105B2C7E4A32D901",
                                  "Own shortcut\tC:\\\\Zemko.lnk", "End"})},
        {"a UTF-8 mark in front", "\xEF\xBB\xBF" + RecordText(record)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadRecord(c.text), record);
    }
}

TEST(TakeOverRecord, AnythingButAWholeRecordIsNone)
{
    const char* const header = "Zemko takeover record 1";
    const char* const entry = "HKCU Run\tn\tl\t1\t-";
    const TextCase cases[] = {
        {"empty", ""},
        {"no end", Lines({header, entry})},
        {"cut short in the end line", Lines({header, entry}) + "En"},
        {"no line end after the end", Lines({header, entry}) + "End"},
        {"no line end after the end but a CR", Lines({header, entry}) + "End\r"},
        {"a line after the end", Lines({header, entry, "End", entry})},
        {"bytes after the end", Lines({header, entry, "End"}) + "x"},
        {"an empty line after the end", Lines({header, entry, "End", ""})},
        {"an empty line", Lines({header, "", entry, "End"})},
        {"only the end", Lines({"End"})},
        {"no header", Lines({entry, "End"})},
        {"another version", Lines({"Zemko takeover record 2", entry, "End"})},
        {"the header in another case", Lines({"zemko takeover record 1", entry, "End"})},
        {"the header with a blank after it", Lines({"Zemko takeover record 1 ", entry, "End"})},
        {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + Lines({header, "End"})},
        {"a lone CR as line end", std::string(header) + "\r" + entry + "\rEnd\r"},
        {"an unknown place", Lines({header, "HKCU RunOnce\tn\tl\t1\t-", "End"})},
        {"a place in another case", Lines({header, "hkcu run\tn\tl\t1\t-", "End"})},
        {"four fields", Lines({header, "HKCU Run\tn\tl\t1", "End"})},
        {"six fields", Lines({header, "HKCU Run\tn\tl\t1\t-\t", "End"})},
        {"an unknown escape", Lines({header, "HKCU Run\tn\\x\tl\t1\t-", "End"})},
        {"a backslash at a field's end", Lines({header, "HKCU Run\tn\tl\\\t1\t-", "End"})},
        {"a CR inside a field", Lines({header, "HKCU Run\tn\rm\tl\t1\t-", "End"})},
        {"a NUL inside a field", std::string(header) + "\nHKCU Run\tn" + '\0' + "m\tl\t1\t-\nEnd\n"},
        {"LineAdded 2", Lines({header, "HKCU Run\tn\tl\t2\t-", "End"})},
        {"LineAdded empty", Lines({header, "HKCU Run\tn\tl\t\t-", "End"})},
        {"LineAdded true", Lines({header, "HKCU Run\tn\tl\ttrue\t-", "End"})},
        {"hex of an odd length", Lines({header, "HKCU Run\tn\tl\t1\t030", "End"})},
        {"not hex", Lines({header, "HKCU Run\tn\tl\t1\t0g", "End"})},
        {"hex with a blank", Lines({header, "HKCU Run\tn\tl\t1\t03 00", "End"})},
        {"two dashes", Lines({header, "HKCU Run\tn\tl\t1\t--", "End"})},
        {"the shortcut before an entry", Lines({header, "Own shortcut\tC:\\\\z.lnk", entry, "End"})},
        {"two shortcuts", Lines({header, "Own shortcut\ta", "Own shortcut\tb", "End"})},
        {"Zemko.CFG made before an entry", Lines({header, "Zemko.CFG made", entry, "End"})},
        {"Zemko.CFG made after the shortcut", Lines({header, "Own shortcut\ta", "Zemko.CFG made", "End"})},
        {"Zemko.CFG made twice", Lines({header, "Zemko.CFG made", "Zemko.CFG made", "End"})},
        {"a shortcut of three fields", Lines({header, "Own shortcut\ta\tb", "End"})},
        {"a shortcut with an unknown escape", Lines({header, "Own shortcut\tC:\\z.lnk", "End"})},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadRecord(c.text), std::nullopt);
    }
}

}  // namespace
