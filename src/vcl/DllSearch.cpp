#include "vcl/DllSearch.h"

#include "vcl/SystemCall.h"

#include <string>

namespace {

// Windows 8 has it, and Windows 7 with its update KB2533623.
using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);

// The DLL's full path in the system folder, for systems that do not know the search flags.
std::wstring InSystemFolder(const wchar_t* name)
{
    std::wstring folder(GetSystemDirectoryW(nullptr, 0), L'\0');
    folder.resize(GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size())));
    return folder + L'\\' + name;
}

}  // namespace

void LoadDllsFromTheSystemFolderOnly()
{
    const auto setDefaultDllDirectories = LoadedSystemCall<SetDefaultDllDirectoriesCall>(
        L"kernel32.dll", "SetDefaultDllDirectories");
    if (setDefaultDllDirectories == nullptr ||
        !setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetDllDirectoryW(L"");
    }
}

HMODULE LoadSystemDll(const wchar_t* name)
{
    const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Systems without the flag refuse it as an invalid parameter.
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) {
        return module;
    }
    return LoadLibraryExW(InSystemFolder(name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
