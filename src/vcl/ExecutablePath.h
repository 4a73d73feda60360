// Where the running program's own file is. Only a header: the benchmark and the test driver,
// whose recorder DLL runs inside Zemko's process, take the path from here without linking the
// layer.
#pragma once

#include <windows.h>

#include <string>

// The full path of the running program's file, in UTF-16 as the system gives it. A path longer
// than the buffer comes back cut to the buffer's size, with no word of the size it needs: the
// buffer grows until the path fits with room to spare.
inline std::wstring ExecutablePathUtf16()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
