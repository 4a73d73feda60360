#include "vcl/Process.h"

#include "vcl/Handle.h"

#include <windows.h>

unsigned long StartProgram(const std::string& fileName)
{
    // CreateProcess may write into the command line it is given.
    std::string commandLine = '"' + fileName + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(fileName.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        return GetLastError();
    }
    const UniqueKernelHandle process(started.hProcess);
    const UniqueKernelHandle thread(started.hThread);
    return 0;
}
