// The shell, which opens what is not a program the way Explorer does.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <shtypes.h>

#include <memory>
#include <optional>
#include <string>

// shell32 and a COM apartment, set up by the first entry that needs the shell rather than when
// the program starts: most runs start programs only, and the two cost start-up time and memory
// (shell32 brings a large tree of DLLs, under Wine as on Windows). Both DLLs stay loaded for the
// rest of the process, since the shell may still have work of its own running at the end.
class TShell {
public:
    // The program's shell, made on the first call on the calling thread (the user-interface
    // thread, which starts every entry); its COM apartment is left at the program's end, on
    // that same thread.
    static const TShell& Get();

    // ShellExecuteExW. When shell32 could not be loaded it fails with the loader's error code.
    bool Execute(SHELLEXECUTEINFOW& request) const;
    // CoCreateInstance of an in-process object, in the shell's apartment. When ole32 could not
    // be loaded it fails with the loader's error code as an HRESULT.
    HRESULT CreateInstance(REFCLSID classId, REFIID interfaceId, void** object) const;
    // The path of a known folder (SHGetKnownFolderPath, Vista's), whether or not the folder
    // exists; none where the system cannot say.
    std::optional<std::string> KnownFolderPath(REFKNOWNFOLDERID folder) const;

    ~TShell();
    TShell(const TShell&) = delete;
    TShell& operator=(const TShell&) = delete;

private:
    TShell();

    // Made by the first Get. A static local to Get would bring in 1.5 KB of guard code, which
    // makes it safe for threads that the program does not have.
    static std::unique_ptr<TShell> instance_;

    using ExecuteCall = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
    using UninitializeCall = void(WINAPI*)();
    using CreateInstanceCall = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
    using KnownFolderPathCall = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    using FreeTaskMemoryCall = void(WINAPI*)(void*);

    ExecuteCall execute_ = nullptr;
    DWORD loadError_ = 0;
    CreateInstanceCall createInstance_ = nullptr;
    DWORD comError_ = 0;
    KnownFolderPathCall knownFolderPath_ = nullptr;
    FreeTaskMemoryCall freeTaskMemory_ = nullptr;
    // Set once the thread has joined an apartment, which takes one CoUninitialize to leave.
    UninitializeCall leaveApartment_ = nullptr;
};
