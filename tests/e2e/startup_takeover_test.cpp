// "/TAKEOVER" moves what Windows starts at logon into Zemko.CFG, switching each entry off as Task
// Manager does, and "/GIVEBACK" puts every switch back as it was. Run by startup_takeover.sh
// alone, in a Wine prefix of its own with one server for all the steps: Wine starts the Run keys
// and the Startup folders whenever a prefix's session starts, and what the test plants there must
// never reach another test's session. Wine itself never reads the switches, so they are checked
// as the data Windows reads.
#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/folder_snapshot.h"
#include "driver/paths.h"
#include "driver/remote_window.h"
#include "driver/shell_files.h"
#include "driver/text.h"
#include "driver/unique_handle.h"
#include "driver/wait.h"
#include "readiness_fixture.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kApprovedKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\";
constexpr wchar_t kConfigName[] = L"Zemko.CFG";
constexpr wchar_t kRecordName[] = L"Zemko.TakeOver.txt";
constexpr wchar_t kOwnShortcutName[] = L"Zemko.lnk";

// What the main window says of an entry taken, and given back.
constexpr wchar_t kTakenText[] = L" Taken from ";
constexpr wchar_t kGivenBackText[] = L" Given back to ";

// 2023-01-01 00:00 UTC: when the user switched an entry off in Task Manager, long before the test.
constexpr std::uint64_t kUserSwitchedOffAt = 133170048000000000;

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle key) { RegCloseKey(key); }
};
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;

// A key in one view of the registry, with the name failures give it.
struct RegistryPlace {
    const char* name;
    HKEY root;
    std::wstring path;
    REGSAM view;
};

// Where Windows reads the entries it starts at logon.
const RegistryPlace kUserRun{"HKCU Run", HKEY_CURRENT_USER, kRunKey, KEY_WOW64_64KEY};
const RegistryPlace kMachineRun{"HKLM Run", HKEY_LOCAL_MACHINE, kRunKey, KEY_WOW64_64KEY};
const RegistryPlace kMachineRun32{"HKLM Run (32-bit view)", HKEY_LOCAL_MACHINE, kRunKey, KEY_WOW64_32KEY};

// Their switches, in the 64-bit view whichever view the entry is in.
const RegistryPlace kUserRunSwitches{
    "HKCU StartupApproved\\Run", HKEY_CURRENT_USER, std::wstring(kApprovedKey) + L"Run", KEY_WOW64_64KEY};
const RegistryPlace kMachineRunSwitches{
    "HKLM StartupApproved\\Run", HKEY_LOCAL_MACHINE, std::wstring(kApprovedKey) + L"Run", KEY_WOW64_64KEY};
const RegistryPlace kMachineRun32Switches{
    "HKLM StartupApproved\\Run32", HKEY_LOCAL_MACHINE, std::wstring(kApprovedKey) + L"Run32", KEY_WOW64_64KEY};
const RegistryPlace kUserFolderSwitches{"HKCU StartupApproved\\StartupFolder", HKEY_CURRENT_USER,
    std::wstring(kApprovedKey) + L"StartupFolder", KEY_WOW64_64KEY};
const RegistryPlace kCommonFolderSwitches{"HKLM StartupApproved\\StartupFolder", HKEY_LOCAL_MACHINE,
    std::wstring(kApprovedKey) + L"StartupFolder", KEY_WOW64_64KEY};

const RegistryPlace* const kRunPlaces[] = {&kUserRun, &kMachineRun, &kMachineRun32};
const RegistryPlace* const kSwitchPlaces[] = {&kUserRunSwitches, &kMachineRunSwitches, &kMachineRun32Switches,
    &kUserFolderSwitches, &kCommonFolderSwitches};

[[noreturn]] void ThrowRegistryError(const char* what, const RegistryPlace& place, LSTATUS status)
{
    throw std::runtime_error(std::string(what) + " " + place.name + " failed, error " + std::to_string(status));
}

// None when the key does not exist.
UniqueRegistryKey OpenKey(const RegistryPlace& place, REGSAM access)
{
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(place.root, place.path.c_str(), 0, access | place.view, &key);
    if (status == ERROR_FILE_NOT_FOUND) {
        return UniqueRegistryKey();
    }
    if (status != ERROR_SUCCESS) {
        ThrowRegistryError("opening", place, status);
    }
    return UniqueRegistryKey(key);
}

struct RegistryValue {
    DWORD type = REG_NONE;
    std::string bytes;

    bool operator==(const RegistryValue& other) const { return type == other.type && bytes == other.bytes; }
    bool operator!=(const RegistryValue& other) const { return !(*this == other); }
};

// Every value of a key by its name; none when there is no key.
using KeyValues = std::map<std::wstring, RegistryValue>;

KeyValues ValuesOf(const RegistryPlace& place)
{
    KeyValues values;
    const UniqueRegistryKey key = OpenKey(place, KEY_QUERY_VALUE);
    if (!key) {
        return values;
    }
    DWORD count = 0;
    DWORD longestName = 0;
    DWORD largestData = 0;
    LSTATUS status = RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
        &longestName, &largestData, nullptr, nullptr);
    if (status != ERROR_SUCCESS) {
        ThrowRegistryError("reading", place, status);
    }
    for (DWORD index = 0; index < count; ++index) {
        std::wstring name(longestName + 1, L'\0');
        DWORD nameChars = longestName + 1;
        RegistryValue value;
        value.bytes.assign(largestData, '\0');
        DWORD dataBytes = largestData;
        status = RegEnumValueW(key.Get(), index, name.data(), &nameChars, nullptr, &value.type,
            reinterpret_cast<BYTE*>(value.bytes.data()), &dataBytes);
        if (status != ERROR_SUCCESS) {
            ThrowRegistryError("listing", place, status);
        }
        name.resize(nameChars);
        value.bytes.resize(dataBytes);
        values[name] = value;
    }
    return values;
}

void SetValue(const RegistryPlace& place, const std::wstring& name, const RegistryValue& value)
{
    HKEY opened = nullptr;
    LSTATUS status = RegCreateKeyExW(place.root, place.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
        KEY_SET_VALUE | place.view, nullptr, &opened, nullptr);
    if (status != ERROR_SUCCESS) {
        ThrowRegistryError("creating", place, status);
    }
    const UniqueRegistryKey key(opened);
    status = RegSetValueExW(key.Get(), name.c_str(), 0, value.type,
        reinterpret_cast<const BYTE*>(value.bytes.data()), static_cast<DWORD>(value.bytes.size()));
    if (status != ERROR_SUCCESS) {
        ThrowRegistryError("writing a value of", place, status);
    }
}

// Best effort, for the clean-up.
void DeleteValue(const RegistryPlace& place, const std::wstring& name)
{
    if (const UniqueRegistryKey key = OpenKey(place, KEY_SET_VALUE)) {
        RegDeleteValueW(key.Get(), name.c_str());
    }
}

// A string value's bytes as the registry keeps them, ending NUL included.
RegistryValue StringValue(DWORD type, std::wstring_view text)
{
    const std::wstring terminated = std::wstring(text) + L'\0';
    return {type, std::string(reinterpret_cast<const char*>(terminated.data()), terminated.size() * sizeof(wchar_t))};
}

// A switch as Task Manager writes one: the status, three zero bytes and a FILETIME, little-endian.
RegistryValue SwitchValue(std::uint8_t status, std::uint64_t fileTime)
{
    std::string bytes(12, '\0');
    bytes[0] = static_cast<char>(status);
    for (int i = 0; i < 8; ++i) {
        bytes[4 + i] = static_cast<char>((fileTime >> (8 * i)) & 0xFF);
    }
    return {REG_BINARY, bytes};
}

std::uint64_t FileTimeOfSwitch(const RegistryValue& value)
{
    std::uint64_t fileTime = 0;
    for (int i = 7; i >= 0; --i) {
        fileTime = (fileTime << 8) | static_cast<unsigned char>(value.bytes[4 + i]);
    }
    return fileTime;
}

std::uint64_t AsNumber(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The system's time in its two readings: the coarse one never runs ahead of the precise one, so
// that whichever Zemko reads, it falls between a coarse reading before and a precise one after.
std::uint64_t FileTimeBefore()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return AsNumber(now);
}
std::uint64_t FileTimeAfter()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return AsNumber(now);
}

std::string Hex(std::string_view bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        hex += kDigits[value >> 4];
        hex += kDigits[value & 0xF];
        hex += ' ';
    }
    return hex;
}

std::string Describe(const RegistryValue& value)
{
    return "type " + std::to_string(value.type) + ": " + Hex(value.bytes);
}
std::string Describe(const std::string& fileBytes)
{
    return std::to_string(fileBytes.size()) + " bytes";
}

// What told `after` from `before`, name by name; empty when nothing did.
template <typename Map>
std::string DifferencesOf(const Map& before, const Map& after)
{
    std::string differences;
    for (const auto& [name, value] : before) {
        const auto found = after.find(name);
        if (found == after.end()) {
            differences += "\n  " + ToUtf8(name) + " went (was " + Describe(value) + ")";
        } else if (found->second != value) {
            differences += "\n  " + ToUtf8(name) + " changed from " + Describe(value) + " to " + Describe(found->second);
        }
    }
    for (const auto& [name, value] : after) {
        if (before.find(name) == before.end()) {
            differences += "\n  " + ToUtf8(name) + " came (" + Describe(value) + ")";
        }
    }
    return differences;
}

std::wstring KnownFolder(REFKNOWNFOLDERID id)
{
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path);
    const std::wstring folder = SUCCEEDED(result) ? std::wstring(path) : std::wstring();
    CoTaskMemFree(path);
    if (folder.empty()) {
        throw std::runtime_error("SHGetKnownFolderPath failed, error " + std::to_string(result));
    }
    return folder;
}

std::wstring WithoutTrailingBackslash(std::wstring path)
{
    while (!path.empty() && path.back() == L'\\') {
        path.pop_back();
    }
    return path;
}

// What a folder holds at its top; its subfolders and desktop.ini, which Windows keeps in a
// Startup folder, left out.
FolderContents FilesOf(const std::wstring& folder)
{
    FolderContents files;
    for (auto& [name, bytes] : ContentsOf(folder + L"\\")) {
        if (name.find(L'\\') == std::wstring::npos && !EqualsIgnoringAsciiCase(name, L"desktop.ini")) {
            files.emplace(name, std::move(bytes));
        }
    }
    return files;
}

// Everything the takeover may touch, to be compared whole.
struct StartupState {
    std::vector<KeyValues> runKeys;  // as kRunPlaces
    std::vector<KeyValues> switches;  // as kSwitchPlaces
    FolderContents userStartup;
    FolderContents commonStartup;
    FolderContents scratch;  // the folder of Zemko.CFG
};

// Success when the states are the same, byte for byte; otherwise what differed.
testing::AssertionResult SameState(const StartupState& before, const StartupState& after)
{
    std::string differences;
    const auto add = [&](const std::string& where, const std::string& found) {
        if (!found.empty()) {
            differences += "\n" + where + ":" + found;
        }
    };
    for (size_t i = 0; i < std::size(kRunPlaces); ++i) {
        add(kRunPlaces[i]->name, DifferencesOf(before.runKeys[i], after.runKeys[i]));
    }
    for (size_t i = 0; i < std::size(kSwitchPlaces); ++i) {
        add(kSwitchPlaces[i]->name, DifferencesOf(before.switches[i], after.switches[i]));
    }
    add("the user's Startup folder", DifferencesOf(before.userStartup, after.userStartup));
    add("every account's Startup folder", DifferencesOf(before.commonStartup, after.commonStartup));
    add("the folder of Zemko.CFG", DifferencesOf(before.scratch, after.scratch));
    if (differences.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "differs in" << differences;
}

// Success when the switch says "off" as Task Manager writes it: 12 bytes, the status's low bit
// set, three zero bytes, and the moment it was switched off, within `fromFileTime`..`untilFileTime`.
testing::AssertionResult SwitchedOff(const std::optional<RegistryValue>& value, std::uint64_t fromFileTime,
    std::uint64_t untilFileTime)
{
    if (!value) {
        return testing::AssertionFailure() << "there is no switch";
    }
    const std::string& bytes = value->bytes;
    const bool offForm = value->type == REG_BINARY && bytes.size() == 12 && (bytes[0] & 1) != 0 &&
        bytes.compare(1, 3, std::string(3, '\0')) == 0;
    if (!offForm) {
        return testing::AssertionFailure() << "the switch is not one that says off: " << Describe(*value);
    }
    const std::uint64_t at = FileTimeOfSwitch(*value);
    if (at < fromFileTime || at > untilFileTime) {
        return testing::AssertionFailure() << "switched off at FILETIME " << at << ", outside the run's "
                                           << fromFileTime << ".." << untilFileTime;
    }
    return testing::AssertionSuccess();
}

// What follows the program on a probe's command line, its blanks skipped.
std::wstring ArgumentsOf(const ProbeStart& start)
{
    const std::wstring& line = start.commandLine;
    size_t end = 0;
    if (!line.empty() && line[0] == L'"') {
        end = line.find(L'"', 1);
        end = end == std::wstring::npos ? line.size() : end + 1;
    } else if (EqualsIgnoringAsciiCase(line.substr(0, start.program.size()), start.program)) {
        end = start.program.size();
    }
    return line.substr(std::min(line.find_first_not_of(L" \t", end), line.size()));
}

std::vector<std::string> SortedLines(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines that follow `prefix` in `bytes`, each ended by `lineEnd`; none when `bytes` does not
// start with `prefix` or its last line has no end.
std::optional<std::vector<std::string>> LinesAfter(
    const std::string& bytes, const std::string& prefix, const std::string& lineEnd)
{
    if (bytes.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    size_t at = prefix.size();
    while (at < bytes.size()) {
        const size_t end = bytes.find(lineEnd, at);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + lineEnd.size();
    }
    return lines;
}

bool ContainsIgnoringAsciiCase(std::wstring_view text, std::wstring_view part)
{
    return AsciiUpper(text).find(AsciiUpper(part)) != std::wstring::npos;
}

// The list lines that mention `part`, ASCII case aside.
std::vector<std::wstring> LinesMentioning(const std::vector<std::wstring>& lines, std::wstring_view part)
{
    std::vector<std::wstring> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
        [&](const std::wstring& line) { return ContainsIgnoringAsciiCase(line, part); });
    return found;
}

// A takeover or a giving back, as its window was left: what it showed, and its status line.
struct ClosedRun {
    RunRecord record;
    std::wstring status;
};

// An entry planted in one of Windows' startup places, and what Zemko should make of it.
struct PlantedEntry {
    const char* what;
    const RegistryPlace* switches;
    std::wstring name;  // the Run value's, or the file's in its Startup folder: its switch's
    std::wstring listed;  // a text by which the main window's line for it is found
    std::string configLine;  // the line Zemko.CFG starts it with, UTF-8; empty when not taken
    std::wstring probe;  // in the scratch folder: what that line starts
    std::wstring arguments;  // what it starts the probe with

    bool Taken() const { return !configLine.empty(); }
};

class StartupTakeover : public ZemkoTest {
protected:
    void SetUp() override
    {
        ZemkoTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        userStartup_ = KnownFolder(FOLDERID_Startup);
        commonStartup_ = KnownFolder(FOLDERID_CommonStartup);
        folder_ = WithoutTrailingBackslash(Scratch().Path());
        before_ = State();
        for (const KeyValues& values : before_.runKeys) {
            ASSERT_TRUE(values.empty()) << "the Run keys hold values already: this test runs in a Wine prefix "
                                           "of its own (startup_takeover.sh)";
        }
        ASSERT_TRUE(before_.userStartup.empty() && before_.commonStartup.empty())
            << "the Startup folders hold files already: this test runs in a Wine prefix of its own";
        planting_ = true;
    }

    // Whatever the test planted, and whatever Zemko added, goes: another session of this prefix
    // would start it. Zemko is ended first, so that it adds nothing after.
    void TearDown() override
    {
        if (launched_) {
            Run().Process().Terminate();
        }
        if (planting_) {
            RemoveAllAddedSince(before_);
        }
    }

    // Every kind of entry Windows starts at logon, and each kind Zemko must leave alone. Places
    // of different views and folders hold the same names, so that a switch written in the wrong
    // key shows. Zemko.CFG holds the user's own lines, ended as a Unix editor ends them, the last
    // one not at all.
    void Plant()
    {
        SetEnvironment(L"ZEMKO_E2E_FOLDER", folder_);
        entries_ = EntriesToPlant();
        for (const wchar_t* probe : {L"a\\probe.exe", L"B Folder\\probe.exe", L"machine64\\probe.exe",
                 L"machine32\\probe.exe", L"startup\\probe.exe", L"common\\probe.exe", L"off\\probe.exe",
                 L"user\\probe.exe"}) {
            AddProbe(probe);
        }
        // A file beside the folder "B Folder": the shorter part of the unquoted value that names one.
        AddFile(L"B", "decoy");
        SetValue(kUserRun, L"ZemkoTest One", StringValue(REG_SZ, Quoted(PathOf(L"a\\probe.exe")) + L" --one"));
        SetValue(kUserRun, L"ZemkoTest Two", StringValue(REG_SZ, PathOf(L"B Folder\\probe.exe") + L" -two"));
        SetValue(kMachineRun, L"ZemkoTest Machine",
            StringValue(REG_EXPAND_SZ, L"\"%ZEMKO_E2E_FOLDER%\\machine64\\probe.exe\" --three"));
        SetValue(kMachineRun32, L"ZemkoTest Machine",
            StringValue(REG_SZ, Quoted(PathOf(L"machine32\\probe.exe")) + L" --four"));
        SetValue(kMachineRun32Switches, L"ZemkoTest Machine", SwitchValue(0x06, 0));
        WriteShortcut(UserLink(), Shortcut{PathOf(L"startup\\probe.exe"), L"--five", PathOf(L"startup")});
        WriteShortcut(CommonLink(), Shortcut{PathOf(L"common\\probe.exe"), L"--six", PathOf(L"common")});
        SetValue(kUserRun, L"ZemkoTest Off", StringValue(REG_SZ, Quoted(PathOf(L"off\\probe.exe")) + L" --off"));
        SetValue(kUserRunSwitches, L"ZemkoTest Off", SwitchValue(0x03, kUserSwitchedOffAt));
        SetValue(kUserRun, L"ZemkoTest Zemko", StringValue(REG_SZ, Quoted(ZemkoProgram())));
        SetValue(kUserRun, L"ZemkoTest Mine", StringValue(REG_SZ, Quoted(PathOf(L"user\\probe.exe")) + L" --mine"));
        SetValue(kUserRun, L"ZemkoTest Missing", StringValue(REG_SZ, Quoted(PathOf(L"nothing.exe")) + L" --gone"));
        SetValue(kUserRun, L"ZemkoTest Number", {REG_DWORD, std::string("\x01\x00\x00\x00", 4)});
        userConfig_ = "/500\n\"" + ToUtf8(folder_) + "\\user\\probe.exe\" --mine";
        WriteConfig(userConfig_);
    }

    const std::vector<PlantedEntry>& Entries() const { return entries_; }
    const std::string& UserConfig() const { return userConfig_; }
    std::wstring OwnShortcut() const { return userStartup_ + L"\\" + kOwnShortcutName; }

    StartupState State() const
    {
        StartupState state;
        for (const RegistryPlace* place : kRunPlaces) {
            state.runKeys.push_back(ValuesOf(*place));
        }
        for (const RegistryPlace* place : kSwitchPlaces) {
            state.switches.push_back(ValuesOf(*place));
        }
        state.userStartup = FilesOf(userStartup_);
        state.commonStartup = FilesOf(commonStartup_);
        state.scratch = ContentsOf(Scratch().Path());
        return state;
    }

    size_t TakenCount() const
    {
        return static_cast<size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const PlantedEntry& entry) { return entry.Taken(); }));
    }

    // Runs Zemko with `arguments`, a takeover or a giving back, whose window stays until it is
    // closed: it is closed once its list holds `atLeastLines` lines and has said all it says.
    ClosedRun RunAndClose(std::wstring_view arguments, size_t atLeastLines)
    {
        ZemkoRun& run = Launch(arguments);
        launched_ = true;
        const HWND main = run.WaitForMainWindow(kAppearMs);
        std::wstring status;
        if (main != nullptr) {
            if (run.WaitForListItems(atLeastLines, kAppearMs)) {
                WaitUntilTheListSettles(run);
            }
            if (const HWND statusLine = StatusLineOf(main)) {
                status = TextOf(statusLine).value_or(L"");
            }
            PostMessageW(main, WM_CLOSE, 0, 0);
        }
        return {run.WatchUntilExit(kEndMs), status};
    }

    testing::AssertionResult EndedWhenClosed(const ClosedRun& run) const
    {
        const RunRecord& record = run.record;
        if (record.mainWindowSeen && record.exited && record.exitCode == 0u) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << RunSummary(record)
                                           << (record.exited ? ", exit code " + testing::PrintToString(record.exitCode)
                                                             : std::string());
    }

    // One line for each entry, which says whether it was taken.
    void ExpectALineForEachEntry(const std::vector<std::wstring>& listed) const
    {
        for (const PlantedEntry& entry : entries_) {
            SCOPED_TRACE(entry.what);
            const std::vector<std::wstring> lines = LinesMentioning(listed, entry.listed);
            ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(listed);
            EXPECT_EQ(lines[0].find(kTakenText) != std::wstring::npos, entry.Taken()) << ToUtf8(lines[0]);
        }
    }

    // The taken entries' switches say off, written during the takeover; every other switch is as
    // it was, and none came for anything else (Zemko's own shortcut must start at logon).
    void ExpectTheTakenSwitchedOff(const StartupState& planted, const StartupState& takenOver,
        std::uint64_t fromFileTime, std::uint64_t untilFileTime) const
    {
        for (size_t i = 0; i < std::size(kSwitchPlaces); ++i) {
            KeyValues untouchedBefore = planted.switches[i];
            KeyValues untouchedAfter = takenOver.switches[i];
            for (const PlantedEntry& entry : entries_) {
                if (entry.switches != kSwitchPlaces[i] || !entry.Taken()) {
                    continue;
                }
                const auto found = untouchedAfter.find(entry.name);
                EXPECT_TRUE(SwitchedOff(found == untouchedAfter.end() ? std::nullopt : std::optional(found->second),
                    fromFileTime, untilFileTime))
                    << entry.what;
                untouchedBefore.erase(entry.name);
                untouchedAfter.erase(entry.name);
            }
            EXPECT_EQ(DifferencesOf(untouchedBefore, untouchedAfter), "") << kSwitchPlaces[i]->name;
        }
    }

    // The user's bytes first, the last line given the line end of the file's first line (LF),
    // then one line per entry taken, ended so too.
    void ExpectTheUsersLinesThenTheTaken(const std::string& config) const
    {
        const std::optional<std::vector<std::string>> added = LinesAfter(config, userConfig_ + "\n", "\n");
        ASSERT_TRUE(added.has_value()) << "Zemko.CFG does not hold the user's lines, then lines ended by LF:\n"
                                       << config;
        std::vector<std::string> taken;
        for (const PlantedEntry& entry : entries_) {
            if (entry.Taken()) {
                taken.push_back(entry.configLine);
            }
        }
        EXPECT_EQ(SortedLines(*added), SortedLines(taken)) << config;
    }

    // Zemko at logon: this very Zemko, in the folder of Zemko.CFG, with no arguments, which would
    // make it do something else than run Zemko.CFG.
    void ExpectOwnShortcut() const
    {
        ASSERT_NE(GetFileAttributesW(OwnShortcut().c_str()), INVALID_FILE_ATTRIBUTES)
            << "no Zemko.lnk in the Startup folder";
        const Shortcut own = ReadShortcut(OwnShortcut());
        EXPECT_TRUE(EqualsIgnoringAsciiCase(own.target, ZemkoProgram())) << ToUtf8(own.target);
        EXPECT_TRUE(EqualsIgnoringAsciiCase(WithoutTrailingBackslash(own.workingFolder), folder_))
            << ToUtf8(own.workingFolder);
        EXPECT_EQ(own.arguments, L"");
    }

    // A run of Zemko.CFG starts the user's own entry and each one taken, with its arguments; the
    // one the user had switched off stays off.
    void ExpectTheTakenToStart()
    {
        const RunRecord record = Launch().WatchUntilExit(kRunMs);
        EXPECT_TRUE(record.exited && record.exitCode == 0u) << RunSummary(record);
        std::vector<std::pair<std::wstring, std::wstring>> expected = {{L"user\\probe.exe", L"--mine"}};
        for (const PlantedEntry& entry : entries_) {
            if (entry.Taken()) {
                expected.emplace_back(entry.probe, entry.arguments);
            }
        }
        WaitForProbeStarts(expected.size(), kEndMs);
        // Time for a start too many to show in the log.
        Sleep(500);
        const std::vector<ProbeStart> starts = ProbeStarts();
        EXPECT_EQ(starts.size(), expected.size());
        for (const auto& [probe, arguments] : expected) {
            const std::wstring program = LongNameOf(PathOf(probe));
            const auto start = std::find_if(starts.begin(), starts.end(),
                [&](const ProbeStart& s) { return EqualsIgnoringAsciiCase(LongNameOf(s.program), program); });
            if (start == starts.end()) {
                ADD_FAILURE() << ToUtf8(probe) << " did not start";
                continue;
            }
            EXPECT_EQ(ArgumentsOf(*start), arguments) << ToUtf8(start->commandLine);
        }
    }

private:
    std::wstring UserLink() const { return userStartup_ + L"\\ZemkoTest probe.lnk"; }
    std::wstring CommonLink() const { return commonStartup_ + L"\\ZemkoTest probe.lnk"; }

    // What Plant writes, as Zemko should read it.
    std::vector<PlantedEntry> EntriesToPlant() const
    {
        const std::string folder = ToUtf8(folder_);
        return {
            {"quoted, with arguments", &kUserRunSwitches, L"ZemkoTest One", L"\\a\\probe.exe",
                "\"" + folder + "\\a\\probe.exe\" --one", L"a\\probe.exe", L"--one"},
            {"unquoted, a blank in its folder", &kUserRunSwitches, L"ZemkoTest Two", L"\\B Folder\\probe.exe",
                "\"" + folder + "\\B Folder\\probe.exe\" -two", L"B Folder\\probe.exe", L"-two"},
            {"every account's, an environment name in it", &kMachineRunSwitches, L"ZemkoTest Machine",
                L"\\machine64\\probe.exe", "\"%ZEMKO_E2E_FOLDER%\\machine64\\probe.exe\" --three",
                L"machine64\\probe.exe", L"--three"},
            {"every account's 32-bit, its switch on as bytes", &kMachineRun32Switches, L"ZemkoTest Machine",
                L"\\machine32\\probe.exe", "\"" + folder + "\\machine32\\probe.exe\" --four",
                L"machine32\\probe.exe", L"--four"},
            {"a shortcut in the user's Startup folder", &kUserFolderSwitches, L"ZemkoTest probe.lnk", UserLink(),
                ToUtf8(UserLink()), L"startup\\probe.exe", L"--five"},
            {"a shortcut in every account's Startup folder", &kCommonFolderSwitches, L"ZemkoTest probe.lnk",
                CommonLink(), ToUtf8(CommonLink()), L"common\\probe.exe", L"--six"},
            {"switched off by the user", &kUserRunSwitches, L"ZemkoTest Off", L"\\off\\probe.exe"},
            {"Zemko itself", &kUserRunSwitches, L"ZemkoTest Zemko", ZemkoProgram()},
            {"started by Zemko.CFG already", &kUserRunSwitches, L"ZemkoTest Mine", L"\\user\\probe.exe"},
            {"a program that is not there", &kUserRunSwitches, L"ZemkoTest Missing", L"\\nothing.exe"},
            {"not a string", &kUserRunSwitches, L"ZemkoTest Number", L"ZemkoTest Number"},
        };
    }

    static void WaitUntilTheListSettles(const ZemkoRun& run)
    {
        size_t count = run.ListItems().size();
        ULONGLONG stillSince = GetTickCount64();
        WaitUntil(kAppearMs, [&] {
            const size_t now = run.ListItems().size();
            if (now != count) {
                count = now;
                stillSince = GetTickCount64();
            }
            return GetTickCount64() - stillSince >= 500;
        });
    }

    void RemoveAllAddedSince(const StartupState& before) const
    {
        for (size_t i = 0; i < std::size(kRunPlaces); ++i) {
            RemoveValuesAdded(*kRunPlaces[i], before.runKeys[i]);
        }
        for (size_t i = 0; i < std::size(kSwitchPlaces); ++i) {
            RemoveValuesAdded(*kSwitchPlaces[i], before.switches[i]);
        }
        RemoveFilesAdded(userStartup_, before.userStartup);
        RemoveFilesAdded(commonStartup_, before.commonStartup);
    }

    static void RemoveValuesAdded(const RegistryPlace& place, const KeyValues& before)
    {
        for (const auto& [name, value] : ValuesOf(place)) {
            if (before.find(name) == before.end()) {
                DeleteValue(place, name);
            }
        }
    }

    static void RemoveFilesAdded(const std::wstring& folder, const FolderContents& before)
    {
        for (const auto& [name, bytes] : FilesOf(folder)) {
            if (before.find(name) == before.end()) {
                DeleteFileW((folder + L"\\" + name).c_str());
            }
        }
    }

    std::wstring userStartup_;
    std::wstring commonStartup_;
    std::wstring folder_;  // of Zemko.CFG, without a trailing backslash
    StartupState before_;
    std::vector<PlantedEntry> entries_;
    std::string userConfig_;
    bool planting_ = false;
    bool launched_ = false;
};

// Taken over, taken over again (which changes nothing), run from Zemko.CFG, and given back: each
// step on what the one before left.
TEST_F(StartupTakeover, TakenEntriesStartFromZemkoCfgAndAreGivenBackAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(Plant());
    const StartupState planted = State();

    StartupState takenOver;
    {
        SCOPED_TRACE("/TAKEOVER");
        const std::uint64_t from = FileTimeBefore();
        const ClosedRun run = RunAndClose(L"/TAKEOVER", Entries().size());
        const std::uint64_t until = FileTimeAfter();
        ASSERT_TRUE(EndedWhenClosed(run));
        EXPECT_TRUE(ProbeStarts().empty()) << "a takeover starts nothing";
        ExpectALineForEachEntry(run.record.Texts());
        EXPECT_EQ(run.status.rfind(std::to_wstring(TakenCount()) + L" programs taken over", 0), 0u)
            << ToUtf8(run.status);
        takenOver = State();
        ExpectTheTakenSwitchedOff(planted, takenOver, from, until);
        ASSERT_EQ(takenOver.scratch.count(kConfigName), 1u);
        ASSERT_NO_FATAL_FAILURE(ExpectTheUsersLinesThenTheTaken(takenOver.scratch.at(kConfigName)));
        ASSERT_NO_FATAL_FAILURE(ExpectOwnShortcut());
        ASSERT_EQ(takenOver.scratch.count(kRecordName), 1u) << "no Zemko.TakeOver.txt";
        // Apart from what was checked above, nothing changed: the Run keys, the shortcuts, and
        // no file of a step left beside Zemko.CFG.
        StartupState expected = planted;
        expected.switches = takenOver.switches;
        expected.userStartup[kOwnShortcutName] = takenOver.userStartup[kOwnShortcutName];
        expected.scratch[kConfigName] = takenOver.scratch.at(kConfigName);
        expected.scratch[kRecordName] = takenOver.scratch.at(kRecordName);
        EXPECT_TRUE(SameState(expected, takenOver));
    }
    {
        SCOPED_TRACE("/TakeOver again");
        const ClosedRun run = RunAndClose(L"/TakeOver", Entries().size() + 1);
        ASSERT_TRUE(EndedWhenClosed(run));
        const std::vector<std::wstring> listed = run.record.Texts();
        EXPECT_GE(listed.size(), Entries().size() + 1) << "not every entry, Zemko.lnk included, was looked at: "
                                                       << testing::PrintToString(listed);
        EXPECT_TRUE(LinesMentioning(listed, kTakenText).empty()) << testing::PrintToString(listed);
        EXPECT_EQ(run.status, L"Nothing to take over");
        EXPECT_TRUE(SameState(takenOver, State()));
    }
    {
        SCOPED_TRACE("the run from Zemko.CFG");
        ExpectTheTakenToStart();
        ClearProbeLog();
    }
    SCOPED_TRACE("/GIVEBACK");
    const ClosedRun run = RunAndClose(L"/GIVEBACK", TakenCount());
    ASSERT_TRUE(EndedWhenClosed(run));
    EXPECT_TRUE(ProbeStarts().empty()) << "giving back starts nothing";
    const std::vector<std::wstring> listed = run.record.Texts();
    for (const PlantedEntry& entry : Entries()) {
        const std::vector<std::wstring> lines = LinesMentioning(listed, entry.listed);
        EXPECT_EQ(lines.size(), entry.Taken() ? 1u : 0u) << entry.what << ": " << testing::PrintToString(listed);
        if (entry.Taken() && !lines.empty()) {
            EXPECT_NE(lines[0].find(kGivenBackText), std::wstring::npos) << ToUtf8(lines[0]);
        }
    }
    EXPECT_EQ(run.status.rfind(L"All given back", 0), 0u) << ToUtf8(run.status);
    // Everything as planted, the user's entry switched off included; of Zemko.CFG's changes only
    // the line end that its last line got stays.
    StartupState expected = planted;
    expected.scratch[kConfigName] = UserConfig() + "\n";
    EXPECT_TRUE(SameState(expected, State()));
}

}  // namespace
}  // namespace zemko_e2e
