// A name for a test's scratch folder under the system's temporary folder, of this test process
// alone: "C:\...\Temp\<prefix><process id>\".
#pragma once

#include <windows.h>

#include <string>

namespace zemko_test {

inline std::wstring ScratchFolderPath(const std::wstring& prefix)
{
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    return temp + prefix + std::to_wstring(GetCurrentProcessId()) + L"\\";
}

}  // namespace zemko_test
