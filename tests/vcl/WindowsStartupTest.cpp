// Windows' startup as the takeover reads and writes it, in scratch keys under HKCU\Software and
// HKLM\Software and scratch folders of this test process, never in the prefix's own Run keys,
// switches or Startup folders, which Wine runs when a session starts.
#include "core/AsciiCase.h"
#include "core/Exceptions.h"
#include "core/PathParts.h"
#include "vcl/Files.h"
#include "vcl/Handle.h"
#include "vcl/Registry.h"
#include "vcl/ShellLink.h"
#include "vcl/WideText.h"
#include "vcl/WindowsStartup.h"

#include "scratch_path.h"
#include "scratch_registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using namespace zemko_test;

// The folder with all it holds.
void DeleteFolderTree(const std::string& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Widen(PathInFolder(folder, "*")).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = Narrow(found.cFileName);
            const std::string path = PathInFolder(folder, name);
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(Widen(path).c_str());
            } else if (name != "." && name != "..") {
                DeleteFolderTree(path);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(Widen(folder).c_str());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    const UniqueFileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << path;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

bool SamePathIgnoringCase(const std::optional<std::string>& a, const std::string& b)
{
    return a && UpperCase(*a) == UpperCase(b);
}

using TListed = std::tuple<TStartupPlace, std::string, std::optional<std::string>>;

std::vector<TListed> Listed(const std::vector<TStartupEntry>& entries)
{
    std::vector<TListed> listed;
    for (const TStartupEntry& entry : entries) {
        listed.emplace_back(entry.Place, entry.Name, entry.Command);
    }
    return listed;
}

// Switched off on 1 January 2024 at midnight UTC, as Task Manager writes it.
const std::string SwitchedOff("\x03\0\0\0\x00\xC0\x89\x76\x45\x3C\xDA\x01", 12);

// Scratch places in Windows' stead, and a file that stands for Zemko's program.
class WindowsStartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string& folder : {folder_, config_, userFolder_, commonFolder_}) {
            ASSERT_TRUE(CreateDirectoryW(Widen(folder).c_str(), nullptr)) << folder;
        }
        WriteFileBytes(own_, "MZ");
        WriteFileBytes(other_, "MZ");
        locations_.User = {HKEY_CURRENT_USER, userPrefix_};
        locations_.Machine = {HKEY_LOCAL_MACHINE, machinePrefix_};
        locations_.UserStartupFolder = userFolder_;
        locations_.CommonStartupFolder = commonFolder_;
        locations_.OwnProgram = own_;
    }
    void TearDown() override
    {
        DeleteScratchKeys();
        DeleteFolderTree(folder_);
    }

    TWindowsStartup Startup() const { return TWindowsStartup(config_, locations_); }

    TRegistryKey RunKey(HKEY root, const std::string& prefix, TRegistryView view) const
    {
        return TRegistryKey::Create(root, prefix + locations_.RunKey, view, KEY_SET_VALUE);
    }

    const std::string folder_ = Narrow(zemko_test::ScratchFolderPath(L"zemko-startup-"));
    const std::string config_ = folder_ + "Zemko folder";
    const std::string userFolder_ = folder_ + "user startup";
    const std::string commonFolder_ = folder_ + "common startup";
    const std::string own_ = folder_ + "Zemko.exe";
    const std::string other_ = folder_ + "other.exe";
    const std::string userPrefix_ = "Software\\" + ScratchKeyName() + "\\User\\";
    const std::string machinePrefix_ = "Software\\" + ScratchKeyName() + "\\Machine\\";
    TStartupLocations locations_;
};

// Named in the order of their names, which is the order Windows lists values in when they are
// made in that order, and the order Wine always lists them in.
TEST_F(WindowsStartupTest, RunValuesOfEachTypeAreListedAsStored)
{
    const TRegistryKey run = RunKey(HKEY_CURRENT_USER, userPrefix_, TRegistryView::View64);
    const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0";
    const struct {
        std::string name;
        DWORD type;
        std::string bytes;
        std::optional<std::string> command;
    } values[] = {
        {"a text", REG_SZ, TerminatedUtf16(L"\"C:\\Program Files\\A\\a.exe\" /min"),
         "\"C:\\Program Files\\A\\a.exe\" /min"},
        {"b expandable", REG_EXPAND_SZ, TerminatedUtf16(L"%ProgramFiles%\\B\\b.exe"), "%ProgramFiles%\\B\\b.exe"},
        {"c number", REG_DWORD, std::string("\x01\0\0\0", 4), std::nullopt},
        {"d empty", REG_SZ, TerminatedUtf16(L""), ""},
        {"e without its terminator", REG_SZ, Utf16Bytes(L"C:\\e.exe"), "C:\\e.exe"},
        {"f of an odd count", REG_SZ, Utf16Bytes(L"C:\\f.exe") + "x", "C:\\f.exe"},
        {"g " + cyrillic, REG_SZ, TerminatedUtf16(L"C:\\\u7A0B\u5E8F\\\U0001F600.exe"),
         "C:\\\xE7\xA8\x8B\xE5\xBA\x8F\\\xF0\x9F\x98\x80.exe"},
    };
    std::vector<TListed> expected;
    for (const auto& value : values) {
        SetRawValue(run, value.name, value.type, value.bytes);
        expected.emplace_back(TStartupPlace::UserRun, value.name, value.command);
    }
    EXPECT_EQ(Listed(Startup().Entries()), expected);
}

// Under a 64-bit Windows both builds see the machine's two Run keys, each once.
TEST_F(WindowsStartupTest, EachPlaceIsListedInTaskManagersOrderAndTheMachinesRunKeyInBothViews)
{
    SetRawValue(RunKey(HKEY_LOCAL_MACHINE, machinePrefix_, TRegistryView::View32), "thirty-two", REG_SZ,
                TerminatedUtf16(L"C:\\32.exe"));
    SetRawValue(RunKey(HKEY_LOCAL_MACHINE, machinePrefix_, TRegistryView::View64), "sixty-four", REG_SZ,
                TerminatedUtf16(L"C:\\64.exe"));
    SetRawValue(RunKey(HKEY_CURRENT_USER, userPrefix_, TRegistryView::View64), "user", REG_SZ,
                TerminatedUtf16(L"C:\\user.exe"));
    WriteFileBytes(PathInFolder(commonFolder_, "every account.bat"), "@echo off");
    WriteFileBytes(PathInFolder(userFolder_, "user.bat"), "@echo off");

    const std::vector<TListed> expected = {
        {TStartupPlace::UserRun, "user", "C:\\user.exe"},
        {TStartupPlace::MachineRun, "sixty-four", "C:\\64.exe"},
        {TStartupPlace::MachineRun32, "thirty-two", "C:\\32.exe"},
        {TStartupPlace::UserStartupFolder, "user.bat", PathInFolder(userFolder_, "user.bat")},
        {TStartupPlace::CommonStartupFolder, "every account.bat", PathInFolder(commonFolder_, "every account.bat")},
    };
    EXPECT_EQ(Listed(Startup().Entries()), expected);
}

TEST_F(WindowsStartupTest, AStartupFoldersEntriesAreItsFilesButDesktopIni)
{
    for (const char* name : {"a.lnk", "b.txt", "desktop.ini"}) {
        WriteFileBytes(PathInFolder(userFolder_, name), "x");
    }
    ASSERT_TRUE(CreateDirectoryW(Widen(PathInFolder(userFolder_, "folder.exe")).c_str(), nullptr));
    WriteFileBytes(PathInFolder(userFolder_, "folder.exe\\inner.exe"), "MZ");
    for (const char* name : {"DESKTOP.INI", "c.exe"}) {
        WriteFileBytes(PathInFolder(commonFolder_, name), "x");
    }
    // The system lists a folder's files in an order of its own (Wine: as the Unix folder holds
    // them).
    std::vector<TListed> listed = Listed(Startup().Entries());
    std::sort(listed.begin(), listed.end());
    const std::vector<TListed> expected = {
        {TStartupPlace::UserStartupFolder, "a.lnk", PathInFolder(userFolder_, "a.lnk")},
        {TStartupPlace::UserStartupFolder, "b.txt", PathInFolder(userFolder_, "b.txt")},
        {TStartupPlace::CommonStartupFolder, "c.exe", PathInFolder(commonFolder_, "c.exe")},
    };
    EXPECT_EQ(listed, expected);

    locations_.CommonStartupFolder = PathInFolder(folder_, "missing");
    locations_.UserStartupFolder = std::nullopt;
    EXPECT_TRUE(Startup().Entries().empty());
}

// Whichever build writes them, the switches are in the 64-bit view, where Explorer reads them:
// under HKLM\Software the 32-bit view is another key.
TEST_F(WindowsStartupTest, ASwitchIsABinaryValueInItsPlacesKeyOfThe64BitView)
{
    const struct {
        TStartupPlace place;
        HKEY root;
        std::string prefix;
        const char* subkey;
    } places[] = {
        {TStartupPlace::UserRun, HKEY_CURRENT_USER, userPrefix_, "Run"},
        {TStartupPlace::MachineRun, HKEY_LOCAL_MACHINE, machinePrefix_, "Run"},
        {TStartupPlace::MachineRun32, HKEY_LOCAL_MACHINE, machinePrefix_, "Run32"},
        {TStartupPlace::UserStartupFolder, HKEY_CURRENT_USER, userPrefix_, "StartupFolder"},
        {TStartupPlace::CommonStartupFolder, HKEY_LOCAL_MACHINE, machinePrefix_, "StartupFolder"},
    };
    TWindowsStartup startup = Startup();
    for (const auto& p : places) {
        const std::string name = std::string("entry of ") + p.prefix + p.subkey;
        SCOPED_TRACE(name);
        const std::string keyPath = p.prefix + locations_.SwitchesKey + "\\" + p.subkey;
        EXPECT_FALSE(startup.Switch(p.place, name).Bytes);
        startup.DeleteSwitch(p.place, name);
        EXPECT_TRUE(startup.MaySwitch(p.place));

        startup.SetSwitch(p.place, name, SwitchedOff);
        const TSwitchValue read = startup.Switch(p.place, name);
        EXPECT_EQ(read.Bytes, SwitchedOff);
        EXPECT_TRUE(read.Binary);
        const std::optional<TRegistryKey> key =
            TRegistryKey::Open(p.root, keyPath, TRegistryView::View64, KEY_QUERY_VALUE);
        ASSERT_TRUE(key);
        const std::optional<TRegistryValue> value = key->Value(name);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->Type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(value->Bytes, SwitchedOff);
        if (p.root == HKEY_LOCAL_MACHINE) {
            EXPECT_FALSE(TRegistryKey::Open(p.root, keyPath, TRegistryView::View32, KEY_QUERY_VALUE));
        }

        SetRawValue(*TRegistryKey::Open(p.root, keyPath, TRegistryView::View64, KEY_SET_VALUE), name, REG_DWORD,
                    std::string("\x03\0\0\0", 4));
        const TSwitchValue number = startup.Switch(p.place, name);
        EXPECT_EQ(number.Bytes, std::string("\x03\0\0\0", 4));
        EXPECT_FALSE(number.Binary);

        startup.DeleteSwitch(p.place, name);
        EXPECT_FALSE(startup.Switch(p.place, name).Bytes);
        startup.DeleteSwitch(p.place, name);
    }
    // Each place's switches are its own.
    startup.SetSwitch(TStartupPlace::UserRun, "same name", SwitchedOff);
    for (const TStartupPlace other : {TStartupPlace::MachineRun, TStartupPlace::MachineRun32,
                                      TStartupPlace::UserStartupFolder, TStartupPlace::CommonStartupFolder}) {
        EXPECT_FALSE(startup.Switch(other, "same name").Bytes);
    }
}

// What is in the user's Startup folder before, and what Zemko's shortcut is then.
TEST_F(WindowsStartupTest, ZemkosShortcutIsKeptWhenItIsThereAndNoOtherFileIsWrittenOver)
{
    const std::string first = PathInFolder(userFolder_, "Zemko.lnk");
    const std::string second = PathInFolder(userFolder_, "Zemko (2).lnk");
    const std::string third = PathInFolder(userFolder_, "Zemko (3).lnk");
    const auto text = [](const std::string& path) {
        return [path] { WriteFileBytes(path, "not a shortcut"); };
    };
    const auto shortcut = [](const std::string& path, const std::string& target, const std::string& folder) {
        return [=] { MakeShortcut(path, target, folder); };
    };
    const struct {
        const char* what;
        std::vector<std::function<void()>> before;
        std::string path;
        bool made;
        bool nameTaken;
    } cases[] = {
        {"nothing", {}, first, true, false},
        {"Zemko's own", {shortcut(first, own_, config_)}, first, false, false},
        {"Zemko's own, its paths in other cases", {shortcut(first, UpperCase(own_), LowerCase(config_))}, first, false,
         false},
        {"a file that is no shortcut", {text(first)}, second, true, true},
        {"a shortcut to another program", {shortcut(first, other_, config_)}, second, true, true},
        {"Zemko started in another folder", {shortcut(first, own_, folder_)}, second, true, true},
        {"Zemko started in no folder", {shortcut(first, own_, "")}, second, true, true},
        {"a folder", {[&] { CreateDirectoryW(Widen(first).c_str(), nullptr); }}, second, true, true},
        {"Zemko's own under the second name", {text(first), shortcut(second, own_, config_)}, second, false, true},
        {"both names taken", {text(first), shortcut(second, other_, config_)}, third, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFolderTree(userFolder_);
        ASSERT_TRUE(CreateDirectoryW(Widen(userFolder_).c_str(), nullptr));
        for (const auto& make : c.before) {
            make();
        }
        const auto bytesOf = [](const std::string& path) {
            return FileExists(path) ? ReadFileBytes(path) : std::nullopt;
        };
        std::vector<std::tuple<std::string, std::optional<std::string>>> filesBefore;
        for (const std::string& path : {first, second}) {
            filesBefore.emplace_back(path, bytesOf(path));
        }

        const TOwnShortcut own = Startup().MakeSureOfOwnShortcut();
        EXPECT_EQ(own.Path, c.path);
        EXPECT_EQ(own.Made, c.made);
        EXPECT_EQ(own.NameTaken, c.nameTaken);
        EXPECT_TRUE(SamePathIgnoringCase(ShortcutTarget(own.Path), own_)) << own.Path;
        EXPECT_TRUE(SamePathIgnoringCase(ShortcutWorkingFolder(own.Path), config_)) << own.Path;
        for (const auto& [path, bytes] : filesBefore) {
            if (path != own.Path || !own.Made) {
                EXPECT_EQ(bytesOf(path), bytes) << path;
            }
        }
    }
}

TEST_F(WindowsStartupTest, ZemkosShortcutIsRemovedOnlyWhileItIsOne)
{
    const std::string path = PathInFolder(userFolder_, "Zemko.lnk");
    const TOwnShortcut own = Startup().MakeSureOfOwnShortcut();
    ASSERT_EQ(own.Path, path);
    Startup().RemoveOwnShortcut(path);
    EXPECT_FALSE(FileExists(path));
    Startup().RemoveOwnShortcut(path);

    const struct {
        const char* what;
        std::function<void()> make;
    } others[] = {
        {"a file that is no shortcut", [&] { WriteFileBytes(path, "not a shortcut"); }},
        {"a shortcut to another program", [&] { MakeShortcut(path, other_, config_); }},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        other.make();
        const std::optional<std::string> before = ReadFileBytes(path);
        Startup().RemoveOwnShortcut(path);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

TEST_F(WindowsStartupTest, OnlyAnLnkFileIsReadAsAShortcut)
{
    const std::string shortcut = PathInFolder(folder_, "program.lnk");
    const std::string renamed = PathInFolder(folder_, "program.txt");
    MakeShortcut(shortcut, own_, config_);
    ASSERT_TRUE(CopyFileW(Widen(shortcut).c_str(), Widen(renamed).c_str(), TRUE));
    EXPECT_TRUE(SamePathIgnoringCase(Startup().ShortcutTarget(shortcut), own_));
    EXPECT_EQ(Startup().ShortcutTarget(renamed), std::nullopt);
    EXPECT_EQ(Startup().ShortcutTarget(PathInFolder(folder_, "missing.lnk")), std::nullopt);
}

// The replacing itself is tested with the file calls; here, that each file is the one in
// Zemko's folder.
TEST_F(WindowsStartupTest, ConfigAndRecordAreTheFilesOfZemkosFolder)
{
    TWindowsStartup startup = Startup();
    EXPECT_EQ(startup.ReadConfig(), std::nullopt);
    EXPECT_EQ(startup.ReadRecord(), std::nullopt);
    startup.ReplaceConfig("/500\r\nC:\\A.EXE\r\n");
    startup.WriteRecord("record\r\n");
    EXPECT_EQ(ReadFileBytes(PathInFolder(config_, "Zemko.CFG")), "/500\r\nC:\\A.EXE\r\n");
    EXPECT_EQ(ReadFileBytes(PathInFolder(config_, "Zemko.TakeOver.txt")), "record\r\n");
    EXPECT_EQ(startup.ReadConfig(), "/500\r\nC:\\A.EXE\r\n");
    EXPECT_EQ(startup.ReadRecord(), "record\r\n");
    startup.WriteRecord("record again\r\n");
    EXPECT_EQ(startup.ReadRecord(), "record again\r\n");

    startup.DeleteRecord();
    EXPECT_EQ(startup.ReadRecord(), std::nullopt);
    startup.DeleteRecord();
    EXPECT_EQ(startup.ReadConfig(), "/500\r\nC:\\A.EXE\r\n");
}

TEST_F(WindowsStartupTest, ZemkoCfgIsNotReadWhileAnotherProgramMayWriteIt)
{
    TWindowsStartup startup = Startup();
    startup.ReplaceConfig("C:\\A.EXE\r\n");
    const std::wstring config = Widen(PathInFolder(config_, "Zemko.CFG"));
    const UniqueFileHandle writer(CreateFileW(config.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    try {
        startup.ReadConfig();
        FAIL() << "no exception";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Impossible d'ouvrir le fichier Zemko.CFG");
    }
    try {
        startup.ReplaceConfig("C:\\B.EXE\r\n");
        FAIL() << "no exception";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message().rfind("Zemko.CFG could not be written: ", 0), 0u) << error.Message();
    }
}

// The whole takeover on this layer, with a Zemko.CFG that cannot be put in place of: nothing is
// switched off, and every byte of the file stays.
TEST_F(WindowsStartupTest, ATakeOverThatCannotWriteZemkoCfgSwitchesNothingOff)
{
    const std::string config = PathInFolder(config_, "Zemko.CFG");
    const std::string bytes = "/500\r\nC:\\Mail\\mail.exe";
    const struct {
        const char* what;
        DWORD attributes;
        DWORD access;
        DWORD sharing;
    } rows[] = {
        {"read-only", FILE_ATTRIBUTE_READONLY, 0, 0},
        {"held open by a reader that lets no one delete it", FILE_ATTRIBUTE_NORMAL, GENERIC_READ, FILE_SHARE_READ},
        {"held open by a writer", FILE_ATTRIBUTE_NORMAL, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    SetRawValue(RunKey(HKEY_CURRENT_USER, userPrefix_, TRegistryView::View64), "Other", REG_SZ,
                TerminatedUtf16(Widen("\"" + other_ + "\" --quiet")));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WriteFileBytes(config, bytes);
        ASSERT_TRUE(SetFileAttributesW(Widen(config).c_str(), row.attributes));
        UniqueFileHandle holder;
        if (row.access != 0) {
            holder.Reset(CreateFileW(Widen(config).c_str(), row.access, row.sharing, nullptr, OPEN_EXISTING, 0,
                                     nullptr));
            ASSERT_TRUE(holder);
        }
        TWindowsStartup startup = Startup();

        const TStartupReport report = TakeOverStartup(startup);
        ASSERT_FALSE(report.Lines.empty());
        EXPECT_EQ(report.Lines.back().rfind("Nothing switched off: ", 0), 0u) << report.Lines.back();
        EXPECT_EQ(startup.Switch(TStartupPlace::UserRun, "Other").Bytes, std::nullopt);
        EXPECT_EQ(FileNamesIn(userFolder_), std::vector<std::string>());
        EXPECT_EQ(FileNamesIn(config_), std::vector<std::string>{"Zemko.CFG"});
        holder.Reset();
        EXPECT_EQ(ReadFileBytes(config), bytes);
        ASSERT_TRUE(SetFileAttributesW(Widen(config).c_str(), FILE_ATTRIBUTE_NORMAL));
    }
}

// Windows' own search for a program named bare: the system folder first, then the Windows
// folder, ".exe" added.
TEST_F(WindowsStartupTest, ABareNameIsSearchedForInTheSystemFoldersOnly)
{
    std::wstring system(MAX_PATH, L'\0');
    system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
    std::wstring windows(MAX_PATH, L'\0');
    windows.resize(GetWindowsDirectoryW(windows.data(), MAX_PATH));
    const std::string inSystem = PathInFolder(Narrow(system), "notepad.exe");
    const std::string inWindows = PathInFolder(Narrow(windows), "winhelp.exe");
    ASSERT_TRUE(FileExists(inSystem));
    ASSERT_TRUE(FileExists(inWindows));
    ASSERT_FALSE(FileExists(PathInFolder(Narrow(system), "winhelp.exe")));

    TWindowsStartup startup = Startup();
    const struct {
        std::string name;
        std::optional<std::string> found;
    } cases[] = {
        {"notepad", inSystem},
        {"NOTEPAD.EXE", inSystem},
        {"winhelp", inWindows},
        {"no program of that name", std::nullopt},
        {inSystem, std::nullopt},
        {"system32\\notepad.exe", std::nullopt},
        {"C:notepad.exe", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> found = startup.Lookup().SearchSystemFolders(c.name);
        EXPECT_EQ(found.has_value(), c.found.has_value()) << found.value_or("none");
        if (found && c.found) {
            EXPECT_TRUE(SamePathIgnoringCase(found, *c.found)) << *found;
        }
    }
}

// Code page 1252, Wine's under an English or C locale: the table is of its characters.
TEST_F(WindowsStartupTest, TheCodecWritesOnlyWhatTheAnsiCodePageHolds)
{
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the ANSI code page is " << GetACP();
    }
    const struct {
        std::string text;
        std::optional<std::string> ansi;
    } cases[] = {
        {"", ""},
        {"C:\\A.EXE /q", "C:\\A.EXE /q"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
        {"\xC4\x80", std::nullopt},                         // A with macron, which best fit makes "A"
        {"\xEF\xBC\x82", std::nullopt},                     // a full-width quote, which best fit makes '"'
        {"\xD0\x9F\xD1\x80\xD0\xBE", std::nullopt},         // Cyrillic
        {"x \xF0\x9F\x98\x80", std::nullopt},               // beyond the BMP
    };
    TWindowsStartup startup = Startup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::string> ansi = startup.Codec().ToAnsi(c.text);
        EXPECT_EQ(ansi, c.ansi);
        if (ansi) {
            EXPECT_EQ(startup.Codec().FromAnsi(*ansi), c.text);
        }
    }
}

// Only read here: the prefix's own Startup folders are never written by a test.
TEST(StartupLocations, WindowsStartupFoldersAreTheShells)
{
    const TStartupLocations windows = TStartupLocations::OfWindows();
    ASSERT_TRUE(windows.UserStartupFolder);
    ASSERT_TRUE(windows.CommonStartupFolder);
    EXPECT_NE(*windows.UserStartupFolder, *windows.CommonStartupFolder);
    for (const std::string& folder : {*windows.UserStartupFolder, *windows.CommonStartupFolder}) {
        EXPECT_EQ(UpperCase(ExtractFileName(folder)), "STARTUP") << folder;
    }
    EXPECT_EQ(windows.User.Prefix, "");
    EXPECT_EQ(windows.Machine.Prefix, "");
}

}  // namespace
