#include "vcl/Process.h"

#include "core/StartErrors.h"
#include "vcl/Files.h"
#include "vcl/Handle.h"
#include "vcl/Shell.h"
#include "vcl/WideText.h"

#include <windows.h>

namespace {

unsigned long CreateProgramProcess(const std::string& fileName)
{
    // CreateProcess may write into the command line it is given.
    std::wstring commandLine = Widen('"' + fileName + '"');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(Widen(fileName).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &started)) {
        return GetLastError();
    }
    const UniqueKernelHandle process(started.hProcess);
    const UniqueKernelHandle thread(started.hThread);
    return 0;
}

// No verb: the type's default action, which for a program that asks for administrator rights
// is to run it elevated once the user consents (declining gives 1223). SEE_MASK_NOASYNC keeps
// the shell from finishing the job on a thread of its own after the call returns;
// SEE_MASK_FLAG_NO_UI keeps its error boxes and its search for a shortcut's lost target from
// holding up the sequence, but not the consent prompt, which is no error box.
unsigned long OpenWithShell(const std::string& fileName, unsigned long startError)
{
    const std::wstring file = Widen(fileName);
    const std::wstring folder = Widen(GetCurrentDir());
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    request.lpFile = file.c_str();
    request.lpDirectory = folder.c_str();
    request.nShow = SW_SHOW;
    if (TShell::Get().Execute(request)) {
        return 0;
    }
    // A failure the shell gives no code for must still not be taken for a start.
    const unsigned long shellError = GetLastError();
    return shellError != 0 ? shellError : startError;
}

}  // namespace

unsigned long StartProgram(const std::string& fileName)
{
    const unsigned long startError = CreateProgramProcess(fileName);
    if (!OpensThroughTheShell(startError)) {
        return startError;
    }
    return OpenWithShell(fileName, startError);
}
