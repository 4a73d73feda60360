// What the shell of the system the tests run on answers, so that they ask rather than assume:
// the code differs between systems (Wine answers 193 where Windows answers 1155 for a file with
// no association).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "com_scope.h"

namespace zemko_test {

// What the shell answers when asked to open `path` the way Zemko asks it (the default action,
// no dialogs, from a COM apartment): 0 when it opened it, otherwise GetLastError after
// ShellExecuteEx.
inline DWORD ShellOpenError(const std::wstring& path)
{
    const ComScope com;
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    request.lpFile = path.c_str();
    request.nShow = SW_SHOW;
    return ShellExecuteExW(&request) ? 0 : GetLastError();
}

}  // namespace zemko_test
