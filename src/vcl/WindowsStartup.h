// What Windows starts at logon, its switches and Zemko's own files, on the machine itself.
#pragma once

#include "core/TakeOver.h"

#include <windows.h>

#include <optional>
#include <string>

// Where the startup is read and written: Windows' own places, or a test's scratch ones.
struct TStartupLocations {
    // A root key, and what goes in front of each key's path under it.
    struct TRegistryPlace {
        HKEY Root;
        std::string Prefix;
    };

    // The user's keys (the Run key, the switches of the user's Run key and Startup folder), and
    // the machine's (its Run keys in both views, every account's Startup folder).
    TRegistryPlace User{HKEY_CURRENT_USER, ""};
    TRegistryPlace Machine{HKEY_LOCAL_MACHINE, ""};
    std::string RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    // Its subkeys are "Run" (the user's Run key, and the machine's in the 64-bit view), "Run32"
    // (the machine's in the 32-bit view) and "StartupFolder".
    std::string SwitchesKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved";
    // None where there is no such folder to be found.
    std::optional<std::string> UserStartupFolder;
    std::optional<std::string> CommonStartupFolder;
    // The full path of Zemko's program, which its shortcut starts.
    std::string OwnProgram;

    // Windows' own: the keys above, the shell's Startup folders (FOLDERID_Startup and
    // FOLDERID_CommonStartup) and the running program.
    static TStartupLocations OfWindows();
};

// The takeover's system on Windows, Zemko.CFG and the record in the folder given.
class TWindowsStartup : public TStartupSystem {
public:
    // `configFolder` holds Zemko.CFG and the record, and is the working folder of Zemko's own
    // shortcut.
    explicit TWindowsStartup(std::string configFolder,
                             TStartupLocations locations = TStartupLocations::OfWindows());

    // The machine's Run key in the 32-bit view only where Windows is 64-bit: on 32-bit Windows
    // both views are the one key.
    std::vector<TStartupEntry> Entries() override;
    // The switches are in the 64-bit view, which Explorer reads, whichever build asks.
    TSwitchValue Switch(TStartupPlace place, const std::string& name) override;
    // False only where the system denies it; other failures throw.
    bool MaySwitch(TStartupPlace place) override;
    void SetSwitch(TStartupPlace place, const std::string& name, const std::string& bytes) override;
    void DeleteSwitch(TStartupPlace place, const std::string& name) override;

    // A bare name is searched for in the system folder, then in the Windows folder.
    const TProgramLookup& Lookup() override;
    std::optional<std::string> ShortcutTarget(const std::string& path) override;
    std::string OwnProgram() override;
    std::uint64_t NowFileTime() override;

    const TAnsiCodec& Codec() override;
    // Throws EFOpenError "Impossible d'ouvrir le fichier Zemko.CFG" while another program may
    // write it, as Zemko's reading of it at its start does.
    std::optional<std::string> ReadConfig() override;
    void ReplaceConfig(const std::string& bytes) override;
    void DeleteConfig() override;

    // Zemko.TakeOver.txt, written in one step as Zemko.CFG is.
    std::optional<std::string> ReadRecord() override;
    void WriteRecord(const std::string& text) override;
    void DeleteRecord() override;

    // "Zemko.lnk" in the user's Startup folder, or "Zemko (2).lnk", "Zemko (3).lnk"... when a
    // file of that name is not a shortcut to Zemko started in the folder of its Zemko.CFG.
    TOwnShortcut MakeSureOfOwnShortcut() override;
    // Only while it is a shortcut to Zemko: a file that has become another is left as it is.
    void RemoveOwnShortcut(const std::string& path) override;

private:
    // The key that holds a place's switches.
    struct TSwitchKey {
        HKEY Root;
        std::string Path;
    };
    TSwitchKey SwitchKeyOf(TStartupPlace place) const;
    void AddRunEntries(std::vector<TStartupEntry>& entries, TStartupPlace place) const;
    void AddFolderEntries(std::vector<TStartupEntry>& entries, TStartupPlace place) const;
    bool IsShortcutToOwnProgram(const std::string& path) const;
    std::string ConfigPath() const;
    std::string RecordPath() const;

    std::string configFolder_;
    TStartupLocations locations_;
    TProgramLookup lookup_;
    TAnsiCodec codec_;
};
