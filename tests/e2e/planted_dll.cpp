// zemko_planted: a DLL that only tells that it was loaded. The tests copy it under the name of a
// system DLL that Zemko loads late into the folders a careless search would look in first. Each
// time a process loads it, it appends the path it was loaded from, a line in UTF-8, to the file
// named by ZEMKO_PLANTED_LOG; then it refuses to stay, so that nothing of it runs on.
#include <windows.h>

#include <string>

#include "driver/environment.h"
#include "driver/text.h"
#include "driver/unique_handle.h"

namespace {

std::wstring OwnPath(HMODULE self)
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

void RecordLoading(HMODULE self)
{
    const std::wstring log = zemko_e2e::EnvironmentVariable(L"ZEMKO_PLANTED_LOG");
    if (log.empty()) {
        return;
    }
    const UniqueFileHandle file(CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    const std::string line = zemko_e2e::ToUtf8(OwnPath(self)) + "\r\n";
    DWORD written = 0;
    WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    RecordLoading(self);
    return FALSE;
}
