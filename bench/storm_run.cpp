/*
 * Copies the storm's program under names that carry its readiness time, runs a launcher on the
 * copies and gathers when each got ready. The programs report through record files: StormWatch
 * deletes old ones when constructed, polls for new ones from the launcher run's lastsUntil
 * callback, and takes processor samples on the same turns. Sampling has to begin before the
 * launcher is started. Result then joins the launcher's starts with the records by file name and
 * counts the watch's times from the start call.
 */
#include "storm_run.h"

#include "launch_run.h"

#include "driver/clock.h"
#include "driver/paths.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace zemko_bench {

namespace {

double NowMs()
{
    return static_cast<double>(zemko_e2e::NowMs());
}

// 1500MS.EXE writes 1500MS.READY beside itself (see storm_target.cpp).
std::wstring RecordOf(const std::wstring& program)
{
    return program.substr(0, program.find_last_of(L'.')) + L".READY";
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

// The moment a record holds, in ms; none while it is missing or still being written.
std::optional<double> ReadyAtMs(const std::wstring& record)
{
    const UniqueFileHandle file(CreateFileW(record.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Also taken while the program is still writing: it opens its record without sharing, so this
    // open fails and a later look tries again.
    if (!file) {
        return std::nullopt;
    }
    // Room enough: a 64-bit number has at most 20 digits, and CR LF makes 22.
    std::string text(32, '\0');
    DWORD read = 0;
    if (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr)) {
        return std::nullopt;
    }
    text.resize(read);
    // CR LF is written last, so digits without it may be only part of the number.
    if (text.find("\r\n") == std::string::npos) {
        return std::nullopt;
    }
    // 100-ns ticks to ms: 15,000,000 ticks are 1,500 ms.
    return static_cast<double>(std::strtoull(text.c_str(), nullptr, 10)) / 10000.0;
}

ProcessorSample SampleProcessors()
{
    FILETIME idle;
    FILETIME kernel;
    FILETIME user;
    if (!GetSystemTimes(&idle, &kernel, &user)) {
        throw std::runtime_error("the processors' times cannot be read");
    }
    // GetSystemTimes counts idle time within kernel time, so kernel + user is the whole: idle 600,
    // kernel 700 and user 300 make 1,000 in all, 400 of it busy.
    const double kernelMs = static_cast<double>(zemko_e2e::MsFromFileTime(kernel));
    const double userMs = static_cast<double>(zemko_e2e::MsFromFileTime(user));
    return {NowMs(), static_cast<double>(zemko_e2e::MsFromFileTime(idle)), kernelMs + userMs};
}

// What the bench learns of a storm while it runs, every turn of its watch: when the launcher is
// ready, when each program is, and the processors' times every ProcessorSampleEveryMs. Times are
// on the system's clock until Result.
class StormWatch {
public:
    explicit StormWatch(const std::vector<std::wstring>& programs) : readyAtMs_(programs.size(), -1)
    {
        for (const std::wstring& program : programs) {
            records_.push_back(RecordOf(program));
            DeleteRecord(records_.back());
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

    StormRun Result(const RunResult& run, const std::vector<std::wstring>& programs) const
    {
        // The start call becomes 0: a program ready at 12,500 with the call at 10,000 gets 2,500.
        // run.startMs goes in unshifted.
        const double zero = run.startCallAtMs;
        StormRun storm;
        storm.launcherReadyMs = launcherReadyAtMs_ - zero;
        for (std::size_t start = 0; start < run.startMs.size(); ++start) {
            // Starts may come in another order than the list. The index found here serves
            // StormReadinessMs(), programs and readyAtMs_ alike, so programs must keep
            // PlaceStorm's order.
            const std::size_t program = ProgramOf(run.startPrograms[start], programs);
            storm.programs.push_back(
                {StormReadinessMs()[program], run.startMs[start], readyAtMs_[program] - zero});
        }
        // A copy, so that samples_ keeps the system's clock. Samples from before the start call
        // get negative times.
        for (ProcessorSample sample : samples_) {
            sample.atMs -= zero;
            storm.processors.push_back(sample);
        }
        return storm;
    }

private:
    std::vector<std::wstring> records_;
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

    static std::size_t ProgramOf(const std::wstring& started, const std::vector<std::wstring>& programs)
    {
        const std::wstring name = zemko_e2e::FileNameOf(started);
        for (std::size_t program = 0; program < programs.size(); ++program) {
            // Compares names without folders or case, as a launcher may change the case of what it
            // starts.
            if (CompareStringOrdinal(name.c_str(), -1, zemko_e2e::FileNameOf(programs[program]).c_str(), -1, TRUE) ==
                CSTR_EQUAL) {
                return program;
            }
        }
        throw std::runtime_error("a start the storm did not list");
    }
};

}  // namespace

std::vector<std::wstring> PlaceStorm(const std::wstring& stormTarget, const std::wstring& folder)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<std::wstring> programs;
    for (const unsigned readinessMs : StormReadinessMs()) {
        // The program reads its waiting time back from these digits.
        programs.push_back(folder + L"\\" + std::to_wstring(readinessMs) + L"MS.EXE");
        // FALSE lets the copy replace one left by an earlier run.
        if (!CopyFileW(stormTarget.c_str(), programs.back().c_str(), FALSE)) {
            throw std::runtime_error("cannot copy the storm's program into the scratch folder");
        }
    }
    return programs;
}

StormRun RunStorm(const std::wstring& launcher, const std::wstring& folder, const std::vector<std::string>& options,
                  const std::vector<std::wstring>& programs, double timeoutMs)
{
    RunPlan plan;
    plan.configLines = options;
    plan.targetNames.clear();
    for (const std::wstring& program : programs) {
        plan.configLines.push_back(TargetEntry(program));
        // The backslash marks where the name begins: 1500MS.EXE ends in 500MS.EXE, but not in
        // \500MS.EXE.
        plan.targetNames.push_back(L"\\" + zemko_e2e::FileNameOf(program));
    }
    plan.expectedStarts = programs.size();
    plan.timeoutMs = timeoutMs;
    // Made before the launcher runs, because it deletes the old records. The callback below holds
    // a reference to it, so it must outlive RunLauncher.
    StormWatch watch(programs);
    plan.lastsUntil = [&watch](HANDLE launcher) { return watch.Turn(launcher); };
    watch.SampleAhead();
    const RunResult run = RunLauncher(launcher, folder, plan);
    return watch.Result(run, programs);
}

}  // namespace zemko_bench
