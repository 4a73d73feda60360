// The places from which Windows starts programs at a user's logon, each with the switches that
// Task Manager and Settings keep for its entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class TStartupPlace {
    UserRun,              // HKCU\Software\Microsoft\Windows\CurrentVersion\Run
    MachineRun,           // HKLM\...\Run, in the 64-bit view (the only one on 32-bit Windows)
    MachineRun32,         // HKLM\Software\WOW6432Node\...\Run: 32-bit programs on 64-bit Windows
    UserStartupFolder,    // the user's Startup folder (shell:startup)
    CommonStartupFolder,  // every account's Startup folder (shell:common startup)
};

// True for the places that hold command lines, as against files.
bool IsRunKey(TStartupPlace place);
// True for the places whose entries every account starts, which only an administrator may
// switch off.
bool IsMachinePlace(TStartupPlace place);

// The place's name in the record of a takeover ("HKCU Run", "HKLM Run", "HKLM Run32",
// "User Startup", "Common Startup"), and back; none for any other text, the same name in
// another case included.
std::string_view PlaceName(TStartupPlace place);
std::optional<TStartupPlace> PlaceNamed(std::string_view name);
