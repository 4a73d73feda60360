#include "launch_run.h"

#include "bench_clock.h"
#include "config_file.h"
#include "linux_process.h"
#include "vcl/Handle.h"
#include "vcl/Process.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zemko_bench {

namespace {

// Samples of the launcher's memory and CPU are taken this often at most: each one is a request to
// the system, which must not load the machine the launcher is timed on.
constexpr double SampleEveryMs = 25;
constexpr DWORD PollMs = 5;

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text) {
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

[[noreturn]] void Fail(const std::wstring& launcher, const std::string& what)
{
    throw std::runtime_error(Narrow(launcher) + ": " + what);
}

// A job whose completion port hears of every process started inside it.
struct WatchedJob {
    UniqueKernelHandle job{CreateJobObjectW(nullptr, nullptr)};
    UniqueKernelHandle port{CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1)};

    bool Associate()
    {
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{};
        association.CompletionKey = job.Get();
        association.CompletionPort = port.Get();
        return job && port &&
               SetInformationJobObject(job.Get(), JobObjectAssociateCompletionPortInformation,
                                       &association, sizeof association);
    }
    // Whatever the run left, the launcher or the programs it started, is ended, and gone before
    // the next run starts: a process's end costs Wine as much as a start, and it must not be
    // timed as part of the next run's start-up.
    ~WatchedJob()
    {
        if (!job) {
            return;
        }
        TerminateJobObject(job.Get(), 0);
        for (DWORD waited = 0; waited < EndWithinMs && ActiveProcesses() > 0; waited += PollMs) {
            Sleep(PollMs);
        }
        Sleep(SettleMs);
    }

private:
    static constexpr DWORD EndWithinMs = 10000;
    // What the system does after a process has gone (its windows, its handles) takes a little
    // longer still.
    static constexpr DWORD SettleMs = 100;

    DWORD ActiveProcesses() const
    {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        return QueryInformationJobObject(job.Get(), JobObjectBasicAccountingInformation, &accounting,
                                         sizeof accounting, nullptr)
                   ? accounting.ActiveProcesses
                   : 0;
    }
};

struct Launched {
    UniqueKernelHandle process;
    DWORD id = 0;
};

Launched StartSuspendedInJob(const std::wstring& launcher, const std::wstring& folder, WatchedJob& job)
{
    std::wstring commandLine = L'"' + launcher + L'"';
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(launcher.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, folder.c_str(), &startup, &started)) {
        Fail(launcher, "cannot be started (error " + std::to_string(GetLastError()) + ")");
    }
    Launched launched{UniqueKernelHandle(started.hProcess), started.dwProcessId};
    const UniqueKernelHandle thread(started.hThread);
    if (!AssignProcessToJobObject(job.job.Get(), launched.process.Get())) {
        TerminateProcess(launched.process.Get(), 1);
        Fail(launcher, "cannot be put in the bench's job");
    }
    ResumeThread(thread.Get());
    return launched;
}

bool UnderWine()
{
    static const bool underWine = GetFileAttributesW(L"Z:\\proc\\self\\stat") != INVALID_FILE_ATTRIBUTES;
    return underWine;
}

double CreationMs(HANDLE process)
{
    FILETIME creation, exit, kernel, user;
    return GetProcessTimes(process, &creation, &exit, &kernel, &user) ? MsOf(creation) : 0;
}

double CpuMs(HANDLE process)
{
    FILETIME creation, exit, kernel, user;
    if (!GetProcessTimes(process, &creation, &exit, &kernel, &user)) {
        return 0;
    }
    return MsOf(kernel) + MsOf(user);
}

double ExitMs(HANDLE process)
{
    FILETIME creation, exit, kernel, user;
    GetProcessTimes(process, &creation, &exit, &kernel, &user);
    return MsOf(exit);
}

std::wstring ImageName(HANDLE process)
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = static_cast<DWORD>(name.size());
        if (QueryFullProcessImageNameW(process, 0, name.data(), &length)) {
            name.resize(length);
            return name;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return {};
        }
        name.resize(name.size() * 2);
    }
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() &&
           CompareStringOrdinal(text.c_str() + text.size() - end.size(), static_cast<int>(end.size()),
                                end.c_str(), static_cast<int>(end.size()), TRUE) == CSTR_EQUAL;
}

double PeakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(process, &counters, sizeof counters)
               ? static_cast<double>(counters.PeakWorkingSetSize)
               : 0;
}

// Watches one run until it is over, filling result.
class RunWatch {
public:
    RunWatch(const std::wstring& launcher, const RunPlan& plan, WatchedJob& job, Launched& launched,
             double startCallMs, RunResult& result)
        : launcher_(launcher), plan_(plan), job_(job), launched_(launched), startCallMs_(startCallMs),
          result_(result)
    {
    }

    void Watch()
    {
        while (!Over()) {
            TakeNotification(PollMs);
            IdentifyStarted();
            if (NowMs() - lastSampleMs_ >= SampleEveryMs) {
                SampleLauncher();
            }
            if (NowMs() - startCallMs_ > plan_.timeoutMs) {
                Fail(launcher_, "still running after " + std::to_string(plan_.timeoutMs / 1000) + " s");
            }
        }
    }

private:
    // A process the launcher started, before Wine can say what it is: it reports a process to the
    // job before the process has got going, and answers for its image and creation time only
    // once it has.
    struct Started {
        UniqueKernelHandle process;
        double seenMs;
        double launcherCpuMs;
    };

    static constexpr double IdentifyWithinMs = 5000;

    const std::wstring& launcher_;
    const RunPlan& plan_;
    WatchedJob& job_;
    Launched& launched_;
    double startCallMs_;
    RunResult& result_;
    double lastSampleMs_ = 0;
    double cpuMs_ = 0;
    std::optional<LinuxProcess> linuxLauncher_;
    std::deque<Started> unidentified_;

    bool Over()
    {
        const bool watchedEnough = !plan_.lastsUntil || plan_.lastsUntil(launched_.process.Get());
        if (result_.startMs.size() >= plan_.expectedStarts && !plan_.waitForExit && watchedEnough) {
            SampleLauncher();
            return true;
        }
        if (!HasEnded(launched_.process)) {
            return false;
        }
        if (result_.exitMs < 0) {
            TakeTheLaunchersEnd();
        }
        return watchedEnough;
    }

    void TakeTheLaunchersEnd()
    {
        // Starts the launcher made just before it ended may still be in the port.
        while (TakeNotification(0)) {
        }
        while (!unidentified_.empty()) {
            Sleep(PollMs);
            IdentifyStarted();
        }
        if (result_.startMs.size() < plan_.expectedStarts) {
            Fail(launcher_, "ended after " + std::to_string(result_.startMs.size()) + " of " +
                                std::to_string(plan_.expectedStarts) + " starts");
        }
        result_.exitMs = ExitMs(launched_.process.Get()) - startCallMs_;
    }

    void SampleLauncher()
    {
        lastSampleMs_ = NowMs();
        if (HasEnded(launched_.process)) {
            return;
        }
        result_.peakWorkingSetBytes = std::max(result_.peakWorkingSetBytes, PeakWorkingSet(launched_.process.Get()));
        if (plan_.readsCpu) {
            cpuMs_ = std::max(cpuMs_, LauncherCpuMs());
        }
    }

    // Linux's count where there is one: a run reads one kind of time throughout. Wine names the
    // launcher's Linux process once that process has got going; until then the time is none.
    double LauncherCpuMs()
    {
        if (!UnderWine()) {
            return CpuMs(launched_.process.Get());
        }
        if (!linuxLauncher_) {
            linuxLauncher_ = LinuxProcess::Named(launcher_);
        }
        const std::optional<double> linuxMs = linuxLauncher_ ? linuxLauncher_->CpuMs() : std::nullopt;
        return linuxMs.value_or(cpuMs_);
    }

    // True when the port had a message within timeoutMs.
    bool TakeNotification(DWORD timeoutMs)
    {
        DWORD message = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* overlapped = nullptr;
        if (!GetQueuedCompletionStatus(job_.port.Get(), &message, &key, &overlapped, timeoutMs)) {
            return false;
        }
        const auto processId = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(overlapped));
        if (message == JOB_OBJECT_MSG_NEW_PROCESS && processId != launched_.id) {
            KeepStarted(processId);
        }
        return true;
    }

    void KeepStarted(DWORD processId)
    {
        UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
        if (!process) {
            Fail(launcher_, "started a process that was gone before the bench could read it");
        }
        SampleLauncher();
        unidentified_.push_back(Started{std::move(process), NowMs(), cpuMs_});
    }

    // Takes the started processes in the order they came, as far as Wine can tell what they are;
    // only the target's starts count, not helpers Wine may start in the job.
    void IdentifyStarted()
    {
        while (!unidentified_.empty()) {
            const Started& started = unidentified_.front();
            const std::wstring image = ImageName(started.process.Get());
            const double creationMs = CreationMs(started.process.Get());
            if (image.empty() || !Plausible(creationMs)) {
                if (NowMs() - started.seenMs > IdentifyWithinMs) {
                    Fail(launcher_, "a started program's image and creation time cannot be read");
                }
                return;
            }
            if (Counts(image)) {
                result_.startMs.push_back(creationMs - startCallMs_);
                result_.startPrograms.push_back(image);
                result_.cpuAtStartMs.push_back(started.launcherCpuMs);
            }
            unidentified_.pop_front();
        }
    }

    bool Counts(const std::wstring& image) const
    {
        return std::any_of(plan_.targetNames.begin(), plan_.targetNames.end(),
                           [&](const std::wstring& name) { return EndsWith(image, name); });
    }

    bool Plausible(double creationMs) const
    {
        return creationMs >= startCallMs_ - 1000 && creationMs <= NowMs() + 1000;
    }
};

}  // namespace

RunResult RunLauncher(const std::wstring& launcher, const std::wstring& folder, const RunPlan& plan)
{
    const std::size_t configBytes = WriteConfig(folder, plan.configLines);
    WatchedJob job;
    if (!job.Associate()) {
        Fail(launcher, "the bench cannot make its job object");
    }
    RunResult result;
    result.fileBytes = static_cast<double>(configBytes);
    const double startCallMs = NowMs();
    result.startCallAtMs = startCallMs;
    Launched launched = StartSuspendedInJob(launcher, folder, job);
    RunWatch(launcher, plan, job, launched, startCallMs, result).Watch();
    return result;
}

}  // namespace zemko_bench
