#include "vcl/WindowsStartup.h"

#include "core/AsciiCase.h"
#include "vcl/Environment.h"
#include "vcl/ExecutablePath.h"
#include "vcl/FileTime.h"
#include "vcl/Files.h"
#include "vcl/SystemError.h"
#include "vcl/Registry.h"
#include "vcl/Shell.h"
#include "vcl/ShellLink.h"
#include "vcl/SystemText.h"
#include "vcl/WideText.h"

#include <knownfolders.h>

#include <utility>

namespace {

const std::string ConfigName = "Zemko.CFG";
const std::string RecordName = "Zemko.TakeOver.txt";

// The 64-bit build runs on 64-bit Windows only; the 32-bit build asks whether it runs under WOW64.
bool IsWindows64Bit()
{
#ifdef _WIN64
    return true;
#else
    BOOL underWow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &underWow64) && underWow64;
#endif
}

// The subkey of StartupApproved, under the place's own root: the machine's Run key of the 64-bit
// view has its switches under "Run" as the user's has, the 32-bit view's under "Run32".
std::string SwitchesSubkey(TStartupPlace place)
{
    switch (place) {
    case TStartupPlace::MachineRun32:
        return "Run32";
    case TStartupPlace::UserStartupFolder:
    case TStartupPlace::CommonStartupFolder:
        return "StartupFolder";
    default:
        return "Run";
    }
}

// Case ignored as the file system ignores it, beyond ASCII too.
bool SamePath(const std::string& a, const std::string& b)
{
    const std::wstring wideA = Widen(a);
    const std::wstring wideB = Widen(b);
    return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

// Explorer's own file of a folder's look, which it never starts.
bool IsFolderSettings(const std::string& name)
{
    return UpperCase(name) == "DESKTOP.INI";
}

// Throws when the system cannot say.
bool PathExists(const std::string& path)
{
    if (GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        throw SystemCallError(path + " could not be looked at", error);
    }
    return false;
}

std::optional<std::wstring> SystemFolder()
{
    return SystemText([](DWORD size, wchar_t* buffer) { return GetSystemDirectoryW(buffer, size); });
}

std::optional<std::wstring> WindowsFolder()
{
    return SystemText([](DWORD size, wchar_t* buffer) { return GetWindowsDirectoryW(buffer, size); });
}

// A name with a folder or a drive is a path, which Windows does not search for.
std::optional<std::string> SearchSystemFolders(const std::string& name)
{
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) {
        return std::nullopt;
    }
    const std::optional<std::wstring> system = SystemFolder();
    const std::optional<std::wstring> windows = WindowsFolder();
    if (!system || !windows) {
        return std::nullopt;
    }
    const std::wstring folders = *system + L";" + *windows;
    const std::wstring wideName = Widen(name);
    const std::optional<std::wstring> found = SystemText([&](DWORD size, wchar_t* buffer) {
        return SearchPathW(folders.c_str(), wideName.c_str(), L".exe", size, buffer, nullptr);
    });
    if (!found) {
        return std::nullopt;
    }
    return Narrow(*found);
}

std::string OwnShortcutName(int number)
{
    return number == 1 ? "Zemko.lnk" : "Zemko (" + std::to_string(number) + ").lnk";
}

}  // namespace

TStartupLocations TStartupLocations::OfWindows()
{
    TStartupLocations places;
    places.UserStartupFolder = TShell::Get().KnownFolderPath(FOLDERID_Startup);
    places.CommonStartupFolder = TShell::Get().KnownFolderPath(FOLDERID_CommonStartup);
    places.OwnProgram = Narrow(ExecutablePathUtf16());
    return places;
}

TWindowsStartup::TWindowsStartup(std::string configFolder, TStartupLocations locations)
    : configFolder_(std::move(configFolder)),
      locations_(std::move(locations)),
      lookup_{FileExists, ExpandEnvironmentNames, SearchSystemFolders},
      codec_{FromAnsiCodePage, ToAnsiCodePage}
{
}

std::vector<TStartupEntry> TWindowsStartup::Entries()
{
    std::vector<TStartupEntry> entries;
    AddRunEntries(entries, TStartupPlace::UserRun);
    AddRunEntries(entries, TStartupPlace::MachineRun);
    if (IsWindows64Bit()) {
        AddRunEntries(entries, TStartupPlace::MachineRun32);
    }
    AddFolderEntries(entries, TStartupPlace::UserStartupFolder);
    AddFolderEntries(entries, TStartupPlace::CommonStartupFolder);
    return entries;
}

// HKCU\Software is one key in both views; HKLM\Software is not.
void TWindowsStartup::AddRunEntries(std::vector<TStartupEntry>& entries, TStartupPlace place) const
{
    const TStartupLocations::TRegistryPlace& where = IsMachinePlace(place) ? locations_.Machine : locations_.User;
    const TRegistryView view =
        place == TStartupPlace::MachineRun32 ? TRegistryView::View32 : TRegistryView::View64;
    const std::optional<TRegistryKey> key =
        TRegistryKey::Open(where.Root, where.Prefix + locations_.RunKey, view, KEY_QUERY_VALUE);
    if (!key) {
        return;
    }
    for (const TRegistryValue& value : key->Values()) {
        entries.push_back({place, value.Name, RegistryText(value)});
    }
}

void TWindowsStartup::AddFolderEntries(std::vector<TStartupEntry>& entries, TStartupPlace place) const
{
    const std::optional<std::string>& folder =
        IsMachinePlace(place) ? locations_.CommonStartupFolder : locations_.UserStartupFolder;
    if (!folder) {
        return;
    }
    for (const std::string& name : FileNamesIn(*folder)) {
        if (!IsFolderSettings(name)) {
            entries.push_back({place, name, PathInFolder(*folder, name)});
        }
    }
}

TWindowsStartup::TSwitchKey TWindowsStartup::SwitchKeyOf(TStartupPlace place) const
{
    const TStartupLocations::TRegistryPlace& where = IsMachinePlace(place) ? locations_.Machine : locations_.User;
    return {where.Root, where.Prefix + locations_.SwitchesKey + "\\" + SwitchesSubkey(place)};
}

TSwitchValue TWindowsStartup::Switch(TStartupPlace place, const std::string& name)
{
    const TSwitchKey where = SwitchKeyOf(place);
    const std::optional<TRegistryKey> key =
        TRegistryKey::Open(where.Root, where.Path, TRegistryView::View64, KEY_QUERY_VALUE);
    const std::optional<TRegistryValue> value = key ? key->Value(name) : std::nullopt;
    if (!value) {
        return {};
    }
    return {value->Bytes, value->Type == REG_BINARY};
}

// Making the key is part of the question: a first switch of a place makes it too, and Windows
// makes it as soon as one entry is switched off.
bool TWindowsStartup::MaySwitch(TStartupPlace place)
{
    const TSwitchKey where = SwitchKeyOf(place);
    try {
        TRegistryKey::Create(where.Root, where.Path, TRegistryView::View64, KEY_SET_VALUE);
        return true;
    } catch (const EInOutError& error) {
        if (error.ErrorCode() == ERROR_ACCESS_DENIED) {
            return false;
        }
        throw;
    }
}

void TWindowsStartup::SetSwitch(TStartupPlace place, const std::string& name, const std::string& bytes)
{
    const TSwitchKey where = SwitchKeyOf(place);
    TRegistryKey::Create(where.Root, where.Path, TRegistryView::View64, KEY_SET_VALUE).SetBinary(name, bytes);
}

void TWindowsStartup::DeleteSwitch(TStartupPlace place, const std::string& name)
{
    const TSwitchKey where = SwitchKeyOf(place);
    std::optional<TRegistryKey> key =
        TRegistryKey::Open(where.Root, where.Path, TRegistryView::View64, KEY_SET_VALUE);
    if (key) {
        key->DeleteValue(name);
    }
}

const TProgramLookup& TWindowsStartup::Lookup()
{
    return lookup_;
}

std::optional<std::string> TWindowsStartup::ShortcutTarget(const std::string& path)
{
    if (!IsShortcutFileName(path)) {
        return std::nullopt;
    }
    return ::ShortcutTarget(path);
}

std::string TWindowsStartup::OwnProgram()
{
    return locations_.OwnProgram;
}

std::uint64_t TWindowsStartup::NowFileTime()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FileTimeUnits(now);
}

const TAnsiCodec& TWindowsStartup::Codec()
{
    return codec_;
}

std::string TWindowsStartup::ConfigPath() const
{
    return PathInFolder(configFolder_, ConfigName);
}

std::string TWindowsStartup::RecordPath() const
{
    return PathInFolder(configFolder_, RecordName);
}

std::optional<std::string> TWindowsStartup::ReadConfig()
{
    return ReadFileBytes(ConfigPath());
}

void TWindowsStartup::ReplaceConfig(const std::string& bytes)
{
    ReplaceFileBytes(ConfigPath(), bytes);
}

void TWindowsStartup::DeleteConfig()
{
    DeleteFileIfPresent(ConfigPath());
}

std::optional<std::string> TWindowsStartup::ReadRecord()
{
    return ReadFileBytes(RecordPath());
}

void TWindowsStartup::WriteRecord(const std::string& text)
{
    ReplaceFileBytes(RecordPath(), text);
}

void TWindowsStartup::DeleteRecord()
{
    DeleteFileIfPresent(RecordPath());
}

bool TWindowsStartup::IsShortcutToOwnProgram(const std::string& path) const
{
    const std::optional<std::string> target = ::ShortcutTarget(path);
    return target && SamePath(*target, locations_.OwnProgram);
}

// A name is never taken from a file that is there: whatever it is, it stays as it is.
TOwnShortcut TWindowsStartup::MakeSureOfOwnShortcut()
{
    if (!locations_.UserStartupFolder) {
        throw EInOutError(ERROR_PATH_NOT_FOUND,
                          "Zemko's shortcut could not be made: the system names no Startup folder for this account");
    }
    for (int number = 1;; ++number) {
        const std::string path = PathInFolder(*locations_.UserStartupFolder, OwnShortcutName(number));
        const bool nameTaken = number > 1;
        if (!PathExists(path)) {
            MakeShortcut(path, locations_.OwnProgram, configFolder_);
            return {path, true, nameTaken};
        }
        const std::optional<std::string> folder = ShortcutWorkingFolder(path);
        if (IsShortcutToOwnProgram(path) && folder && SamePath(*folder, configFolder_)) {
            return {path, false, nameTaken};
        }
    }
}

void TWindowsStartup::RemoveOwnShortcut(const std::string& path)
{
    if (IsShortcutToOwnProgram(path)) {
        DeleteFileIfPresent(path);
    }
}
