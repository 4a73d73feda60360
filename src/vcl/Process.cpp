#include "vcl/Process.h"

#include "core/StartErrors.h"
#include "vcl/Files.h"
#include "vcl/Handle.h"
#include "vcl/ProcessList.h"
#include "vcl/Shell.h"
#include "vcl/WideText.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace {

// The name the system loads the program by. Windows takes a program's own name only up to
// MAX_PATH characters, while the folder it is started from may be deeper: a program in the
// current folder is named from there. Anywhere else it is named by its full path.
std::wstring NameToLoad(const std::wstring& path, std::wstring folder)
{
    if (folder.empty() || folder.back() != L'\\') {
        folder += L'\\';
    }
    const bool inFolder = path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                          path.find(L'\\', folder.size()) == std::wstring::npos;
    return inFolder ? path.substr(folder.size()) : path;
}

// Working folders, and the files the shell opens, are taken only up to MAX_PATH characters
// (Wine's CreateProcessW overruns its heap copying a longer working folder): a deeper path is
// handed on by its short name. Empty when even that is longer than `longest`.
std::wstring WithinMaxPath(const std::string& path, size_t longest)
{
    if (path.size() <= longest) {
        return Widen(path);
    }
    std::wstring shortPath = Widen(ShortPathName(path));
    return shortPath.size() <= longest ? shortPath : std::wstring();
}

// A process's working folder ends in a backslash, which it must leave room for.
constexpr size_t LongestWorkingFolder = MAX_PATH - 2;
constexpr size_t LongestFileName = MAX_PATH - 1;

int ShowCommand(const TStartOptions& options)
{
    return options.Minimized ? SW_SHOWMINNOACTIVE : SW_SHOW;
}

// Windows gives the process the priority its creation asked for; Wine takes no notice of it, but
// of a priority set on the process before its first instruction runs, whatever it starts then
// inheriting it as on Windows.
void LowerBeforeItRuns(const UniqueKernelHandle& process, const UniqueKernelHandle& thread)
{
    if (GetPriorityClass(process.Get()) != BELOW_NORMAL_PRIORITY_CLASS) {
        SetPriorityClass(process.Get(), BELOW_NORMAL_PRIORITY_CLASS);
    }
    ResumeThread(thread.Get());
}

TStartedProgram CreateProgramProcess(const std::string& fileName, const std::string& arguments,
                                     const TStartOptions& options)
{
    const std::string folder = GetCurrentDir();
    const std::wstring workingFolder = WithinMaxPath(folder, LongestWorkingFolder);
    if (workingFolder.empty()) {
        return {ERROR_FILENAME_EXCED_RANGE, {}, {}};
    }
    const std::wstring path = Widen(fileName);
    // CreateProcess may write into the command line it is given.
    std::wstring commandLine = L'"' + path + L'"';
    if (!arguments.empty()) {
        commandLine += L' ' + Widen(arguments);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(ShowCommand(options));
    const DWORD flags = options.LowPriority ? BELOW_NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED : 0;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(NameToLoad(path, Widen(folder)).c_str(), commandLine.data(), nullptr,
                        nullptr, FALSE, flags, nullptr, workingFolder.c_str(), &startup, &started)) {
        return {GetLastError(), {}, {}};
    }
    const UniqueKernelHandle thread(started.hThread);
    UniqueKernelHandle process(started.hProcess);
    if (options.LowPriority) {
        LowerBeforeItRuns(process, thread);
    }
    return {0, std::move(process), {}};
}

// No verb: the type's default action, which for a program that asks for administrator rights
// is to run it elevated once the user consents (declining gives 1223). SEE_MASK_NOASYNC keeps
// the shell from finishing the job on a thread of its own after the call returns;
// SEE_MASK_FLAG_NO_UI keeps its error boxes and its search for a shortcut's lost target from
// holding up the sequence, but not the consent prompt, which is no error box.
TStartedProgram OpenWithShell(const std::string& fileName, const std::string& arguments,
                              const TStartOptions& options, unsigned long startError)
{
    const std::wstring file = WithinMaxPath(fileName, LongestFileName);
    const std::wstring folder = WithinMaxPath(GetCurrentDir(), LongestWorkingFolder);
    if (file.empty() || folder.empty()) {
        return {ERROR_FILENAME_EXCED_RANGE, {}, {}};
    }
    const std::wstring parameters = Widen(arguments);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    request.lpFile = file.c_str();
    request.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    request.lpDirectory = folder.c_str();
    request.nShow = ShowCommand(options);
    const std::uint64_t callStart = SystemTimeNow();
    if (TShell::Get().Execute(request)) {
        TStartedProgram started{0, UniqueKernelHandle(request.hProcess), {}};
        if (started.Process && options.LowPriority) {
            SetPriorityClass(started.Process.Get(), BELOW_NORMAL_PRIORITY_CLASS);
        }
        if (!started.Process) {
            started.MadeByTheCall =
                ChildrenOf(GetCurrentProcessId(), {callStart, SystemTimeNow()}, RunningProcesses());
        }
        return started;
    }
    // A failure the shell gives no code for must still not be taken for a start.
    const unsigned long shellError = GetLastError();
    return {shellError != 0 ? shellError : startError, {}, {}};
}

// What the waiting thread owns.
struct TReadinessWatch {
    UniqueKernelHandle Process;
    TTickRequest Tick;
    DWORD LongestMs;
    DWORD AgainAfterMs;
};

// WaitForInputIdle answers as ReadyForInput does, at once for a process without a message queue.
DWORD WINAPI PostOnceReady(void* parameter)
{
    const std::unique_ptr<TReadinessWatch> wait(static_cast<TReadinessWatch*>(parameter));
    WaitForInputIdle(wait->Process.Get(), wait->LongestMs);
    wait->Tick.Post();
    if (wait->AgainAfterMs != 0) {
        Sleep(wait->AgainAfterMs);
        wait->Tick.Post();
    }
    return 0;
}

}  // namespace

TStartedProgram StartProgram(const std::string& fileName, const std::string& arguments,
                             const TStartOptions& options)
{
    TStartedProgram program = CreateProgramProcess(fileName, arguments, options);
    if (!OpensThroughTheShell(program.Error)) {
        return program;
    }
    return OpenWithShell(fileName, arguments, options, program.Error);
}

bool HasEnded(const UniqueKernelHandle& process)
{
    return !process || WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0;
}

// WaitForInputIdle fails at once for a process without a message queue, which has nothing to
// wait for; a process that ended is checked first, since it will never get idle.
bool ReadyForInput(const UniqueKernelHandle& process)
{
    if (HasEnded(process)) {
        return true;
    }
    return WaitForInputIdle(process.Get(), 0) != WAIT_TIMEOUT;
}

void PostWhenReadyForInput(const UniqueKernelHandle& process, TTickRequest tick, std::uint32_t longestMs,
                           std::uint32_t againAfterMs)
{
    UniqueKernelHandle own = DuplicateOwnHandle(process.Get());
    if (!own) {
        return;
    }
    auto wait = std::make_unique<TReadinessWatch>(TReadinessWatch{std::move(own), tick, longestMs, againAfterMs});
    const UniqueKernelHandle thread(CreateThread(nullptr, 0, PostOnceReady, wait.get(), 0, nullptr));
    if (thread) {
        // The thread owns it from now on.
        wait.release();
    }
}
