#include "storm_run.h"

#include "bench_clock.h"
#include "launch_run.h"

#include "driver/paths.h"
#include "vcl/Handle.h"
#include "vcl/Process.h"

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace zemko_bench {

namespace {

// 1500MS.EXE writes 1500MS.READY beside itself, and a program that works after its readiness
// 300LATE.WORK too (see storm_target.cpp).
std::wstring RecordOf(const std::wstring& program, const wchar_t* extension = L".READY")
{
    return program.substr(0, program.find_last_of(L'.')) + extension;
}

// A record left by an earlier run would read as this run's.
void DeleteRecord(const std::wstring& record)
{
    // A missing record is the usual case and no error. One that stays would make its program count
    // as ready at the first look.
    if (!DeleteFileW(record.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        throw std::runtime_error("cannot delete a storm program's record of an earlier run");
    }
}

// The moments a record holds, in ms; none while it is missing or still being written.
std::optional<std::vector<double>> MomentsMs(const std::wstring& record)
{
    const UniqueFileHandle file(CreateFileW(record.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    std::string text(64, '\0');
    DWORD read = 0;
    if (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr)) {
        return std::nullopt;
    }
    text.resize(read);
    if (text.find("\r\n") == std::string::npos) {
        return std::nullopt;
    }
    std::vector<double> moments;
    for (const char* at = text.c_str(); *at != '\r';) {
        char* end = nullptr;
        moments.push_back(MsOfUnits(std::strtoull(at, &end, 10)));
        at = end;
    }
    return moments;
}

std::optional<double> ReadyAtMs(const std::wstring& record)
{
    const std::optional<std::vector<double>> moments = MomentsMs(record);
    if (!moments || moments->empty()) {
        return std::nullopt;
    }
    return moments->front();
}

// When a program's work after its readiness ended.
std::optional<double> WorkUntilMs(const std::wstring& record)
{
    const std::optional<std::vector<double>> moments = MomentsMs(record);
    if (!moments || moments->size() < 2) {
        return std::nullopt;
    }
    return (*moments)[1];
}

ProcessorSample SampleProcessors()
{
    FILETIME idle;
    FILETIME kernel;
    FILETIME user;
    if (!GetSystemTimes(&idle, &kernel, &user)) {
        throw std::runtime_error("the processors' times cannot be read");
    }
    return {NowMs(), MsOf(idle), MsOf(kernel) + MsOf(user)};
}

// What the bench learns of a storm while it runs, every turn of its watch: when the launcher is
// ready, when each program is, and the processors' times every ProcessorSampleEveryMs. Times are
// on the system's clock until Result.
class StormWatch {
public:
    explicit StormWatch(const std::vector<StormEntry>& entries) : readyAtMs_(entries.size(), -1)
    {
        for (const StormEntry& entry : entries) {
            records_.push_back(RecordOf(entry.program));
            DeleteRecord(records_.back());
            workRecords_.push_back(RecordOf(entry.program, L".WORK"));
            DeleteRecord(workRecords_.back());
        }
    }

    // A quiet window's worth of samples before the launcher starts: whether the processors are
    // quiet is then known from its start on, as it is to a launcher that has sampled them since
    // before its own start.
    void SampleAhead()
    {
        samples_.push_back(SampleProcessors());
        // Goes by the samples' own times, not their number, since Sleep may last longer than
        // asked.
        while (samples_.back().atMs - samples_.front().atMs < QuietWindowMs) {
            Sleep(static_cast<DWORD>(ProcessorSampleEveryMs));
            samples_.push_back(SampleProcessors());
        }
    }

    // True once every program is ready.
    bool Turn(HANDLE launcher)
    {
        // A timeout of 0 only asks and never holds up the turn. The moment noted is that of the
        // turn that noticed.
        if (launcherReadyAtMs_ < 0 && WaitForInputIdle(launcher, 0) == 0) {
            launcherReadyAtMs_ = NowMs();
        }
        // Needs a sample already there, so SampleAhead must come before the first turn. Reading
        // the records only this often costs no accuracy, as each holds its own moment; only the
        // end of the run is noticed later.
        if (NowMs() - samples_.back().atMs >= ProcessorSampleEveryMs) {
            samples_.push_back(SampleProcessors());
            ReadRecords();
        }
        return ready_ == records_.size();
    }

    // The programs in the order the launcher started them; a stub's program takes its stub's
    // place.
    StormRun Result(const RunResult& run, const std::vector<StormEntry>& entries) const
    {
        const double zero = run.startCallAtMs;
        std::vector<StormProgram> programs(entries.size());
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            programs[entry].readinessMs = entries[entry].ms;
            programs[entry].readyMs = readyAtMs_[entry] - zero;
            if (const std::optional<double> workUntil = WorkUntilMs(workRecords_[entry])) {
                programs[entry].workUntilMs = *workUntil - zero;
            }
        }
        std::vector<std::size_t> order;
        for (std::size_t start = 0; start < run.startMs.size(); ++start) {
            const std::wstring name = zemko_e2e::FileNameOf(run.startPrograms[start]);
            if (const std::optional<std::size_t> entry = EntryListing(name, entries)) {
                programs[*entry].startMs = run.startMs[start];
                order.push_back(*entry);
            } else {
                programs[EntryStubbing(name, entries)].programStartMs = run.startMs[start];
            }
        }
        StormRun storm;
        storm.launcherReadyMs = launcherReadyAtMs_ - zero;
        for (const std::size_t entry : order) {
            storm.programs.push_back(programs[entry]);
        }
        for (ProcessorSample sample : samples_) {
            sample.atMs -= zero;
            storm.processors.push_back(sample);
        }
        return storm;
    }

private:
    std::vector<std::wstring> records_;
    std::vector<std::wstring> workRecords_;
    // Parallel to records_; -1 until that program's record has been read.
    std::vector<double> readyAtMs_;
    std::size_t ready_ = 0;
    double launcherReadyAtMs_ = -1;
    std::vector<ProcessorSample> samples_;

    void ReadRecords()
    {
        for (std::size_t program = 0; program < records_.size(); ++program) {
            // Counted once only: ready_ must equal the number of entries no longer -1, or Turn
            // would end the run early.
            if (readyAtMs_[program] >= 0) {
                continue;
            }
            if (const std::optional<double> readyAt = ReadyAtMs(records_[program])) {
                readyAtMs_[program] = *readyAt;
                ++ready_;
            }
        }
    }

    static bool SameName(const std::wstring& name, const std::wstring& path)
    {
        return CompareStringOrdinal(name.c_str(), -1, zemko_e2e::FileNameOf(path).c_str(), -1, TRUE) == CSTR_EQUAL;
    }

    static std::optional<std::size_t> EntryListing(const std::wstring& name, const std::vector<StormEntry>& entries)
    {
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            if (SameName(name, entries[entry].listed)) {
                return entry;
            }
        }
        return std::nullopt;
    }

    // The entry whose stub started the program of that name.
    static std::size_t EntryStubbing(const std::wstring& name, const std::vector<StormEntry>& entries)
    {
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            if (entries[entry].listed != entries[entry].program && SameName(name, entries[entry].program)) {
                return entry;
            }
        }
        throw std::runtime_error("a start the storm did not list");
    }
};

// The busy machine's program: until its threads are at work (a process's start under Wine takes
// a tenth of a second or more, its threads' a little longer), and the most its end may take.
constexpr DWORD BusyMachineSettlesMs = 500;
constexpr DWORD BusyMachineEndsWithinMs = 10000;

}  // namespace

std::vector<StormEntry> PlaceStorm(const std::wstring& stormTarget, const std::wstring& folder,
                                   const std::vector<unsigned>& times, const std::wstring& unit)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<StormEntry> entries;
    for (const unsigned ms : times) {
        const std::wstring program = folder + L"\\" + std::to_wstring(ms) + unit + L".EXE";
        if (!CopyFileW(stormTarget.c_str(), program.c_str(), FALSE)) {
            throw std::runtime_error("cannot copy the storm's program into the scratch folder");
        }
        entries.push_back({program, program, ms});
    }
    return entries;
}

StormEntry PlaceStub(const std::wstring& stormStub, const StormEntry& entry)
{
    const std::wstring& program = entry.program;
    const std::size_t name = program.find_last_of(L'\\') + 1;
    StormEntry stubbed = entry;
    stubbed.listed = program.substr(0, name) + L"VIA-" + program.substr(name);
    if (!CopyFileW(stormStub.c_str(), stubbed.listed.c_str(), FALSE)) {
        throw std::runtime_error("cannot copy the storm's stub into the scratch folder");
    }
    return stubbed;
}

StormRun RunStorm(const std::wstring& launcher, const std::wstring& folder, const std::vector<std::string>& options,
                  const std::vector<StormEntry>& entries, double timeoutMs)
{
    RunPlan plan;
    plan.configLines = options;
    plan.targetNames.clear();
    for (const StormEntry& entry : entries) {
        plan.configLines.push_back(TargetEntry(entry.listed));
        plan.targetNames.push_back(L"\\" + zemko_e2e::FileNameOf(entry.listed));
        if (entry.listed != entry.program) {
            plan.targetNames.push_back(L"\\" + zemko_e2e::FileNameOf(entry.program));
        }
    }
    plan.expectedStarts = plan.targetNames.size();
    plan.timeoutMs = timeoutMs;
    StormWatch watch(entries);
    plan.lastsUntil = [&watch](HANDLE launcher) { return watch.Turn(launcher); };
    watch.SampleAhead();
    const RunResult run = RunLauncher(launcher, folder, plan);
    return watch.Result(run, entries);
}

BusyMachine::BusyMachine(const std::wstring& program, unsigned percent)
    : job_(CreateJobObjectW(nullptr, nullptr))
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job_ || !SetInformationJobObject(job_.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        throw std::runtime_error("the bench cannot make the busy machine's job object");
    }
    std::wstring commandLine = L'"' + program + L"\" " + std::to_wstring(percent);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &started)) {
        throw std::runtime_error("the busy machine's program cannot be started");
    }
    process_.Reset(started.hProcess);
    const UniqueKernelHandle thread(started.hThread);
    if (!AssignProcessToJobObject(job_.Get(), process_.Get())) {
        TerminateProcess(process_.Get(), 1);
        throw std::runtime_error("the busy machine's program cannot be put in its job");
    }
    ResumeThread(thread.Get());
    Sleep(BusyMachineSettlesMs);
    CheckAtWork();
}

BusyMachine::~BusyMachine()
{
    TerminateJobObject(job_.Get(), 0);
    WaitForSingleObject(process_.Get(), BusyMachineEndsWithinMs);
}

void BusyMachine::CheckAtWork() const
{
    if (HasEnded(process_)) {
        throw std::runtime_error("the busy machine's program has ended");
    }
}

}  // namespace zemko_bench
