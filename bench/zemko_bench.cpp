// zemko_bench: times Zemko against the reference launcher under the same conditions, rounds
// alternated (Zemko, reference, Zemko, ...), each figure the median of its rounds. The start-up,
// where the differences sought are a few milliseconds against a noise of tens, is read from
// paired rounds instead: the median of the differences round by round. It writes the
// table's rows to figures.md, the pacing chart's data to pacing.dat and each logon storm's to
// storm*.dat (its bars, and storm*-processors.dat the processors' busy share) in its output
// folder, and prints them. It fails only when a run fails, never on a figure.
//
//   zemko_bench [--smoke] [--zemko EXE] [--reference EXE] [--windows-reference EXE]
//               [--target EXE] [--storm-target EXE] [--storm-stub EXE] [--background-load EXE]
//               [--scratch FOLDER] [--out FOLDER] [--rounds N]
//               [--start-up-rounds N] [--slow-rounds N] [--storm-rounds N] [--tick-entries N]
//               [--only GROUP,...]
//
// The groups of figures, all by default: start-up, loading, inside, shell, pacing, tick, idle,
// storm.
//
// The programs default to those beside zemko_bench.exe, the folders to bench-scratch beside it.
#include "figures.h"
#include "inside_run.h"
#include "launch_run.h"
#include "linux_process.h"
#include "page.h"
#include "rounds.h"
#include "storms.h"

#include "driver/paths.h"
#include "driver/shell_files.h"
#include "vcl/ExecutablePath.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zemko_bench;

namespace {

struct Programs {
    std::wstring zemko;
    std::wstring reference;
    std::wstring windowsReference;  // the reference with Zemko's windows made directly on Win32
    std::wstring target;
    StormPrograms storm;
};

struct Options {
    Programs programs;
    std::wstring scratch;
    std::wstring out;
    Scale scale;
    std::vector<std::wstring> only;  // the groups to run; empty: all of them
};

std::vector<std::wstring> Groups(const std::wstring& list)
{
    std::vector<std::wstring> groups;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(L',', from);
        groups.push_back(list.substr(from, comma - from));
        if (comma == std::wstring::npos) {
            return groups;
        }
        from = comma + 1;
    }
}

std::wstring OwnFolder()
{
    const std::wstring path = ExecutablePathUtf16();
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::size_t Count(const wchar_t* text)
{
    return static_cast<std::size_t>(std::wcstoul(text, nullptr, 10));
}

Options ParseOptions(int argc, wchar_t** argv)
{
    const std::wstring folder = OwnFolder();
    // The launcher of this build, under the name it ships with.
    const std::wstring zemko = folder + (sizeof(void*) == 8 ? L"\\Zemko64.exe" : L"\\Zemko.exe");
    Options options{{zemko, folder + L"\\reference_launcher.exe", folder + L"\\reference_windows.exe",
                     folder + L"\\bench_target.exe",
                     {folder + L"\\storm_target.exe", folder + L"\\storm_stub.exe", folder + L"\\background_load.exe"}},
                    folder + L"\\bench-scratch", L"", Scale{}, {}};
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--smoke") {
            options.scale = SmokeScale();
            continue;
        }
        if (i + 1 == argc) {
            throw std::runtime_error("an option without its value, or one unknown");
        }
        const wchar_t* value = argv[++i];
        if (option == L"--zemko") {
            options.programs.zemko = value;
        } else if (option == L"--reference") {
            options.programs.reference = value;
        } else if (option == L"--windows-reference") {
            options.programs.windowsReference = value;
        } else if (option == L"--target") {
            options.programs.target = value;
        } else if (option == L"--storm-target") {
            options.programs.storm.target = value;
        } else if (option == L"--storm-stub") {
            options.programs.storm.stub = value;
        } else if (option == L"--background-load") {
            options.programs.storm.backgroundLoad = value;
        } else if (option == L"--scratch") {
            options.scratch = value;
        } else if (option == L"--out") {
            options.out = value;
        } else if (option == L"--rounds") {
            options.scale.rounds = Count(value);
        } else if (option == L"--start-up-rounds") {
            options.scale.startUpRounds = Count(value);
        } else if (option == L"--slow-rounds") {
            options.scale.slowRounds = Count(value);
        } else if (option == L"--storm-rounds") {
            options.scale.stormRounds = Count(value);
        } else if (option == L"--tick-entries") {
            options.scale.tickEntries = Count(value);
        } else if (option == L"--only") {
            options.only = Groups(value);
        } else {
            throw std::runtime_error("unknown option");
        }
    }
    if (options.out.empty()) {
        options.out = options.scratch;
    }
    return options;
}

// The target is copied into the scratch folder under a name in capitals: Zemko upper-cases what
// it starts, and the file system under Wine is case-sensitive underneath.
std::wstring PlaceTarget(const Options& options)
{
    CreateDirectoryW(options.scratch.c_str(), nullptr);
    const std::wstring placed = options.scratch + L"\\TARGET.EXE";
    if (!CopyFileW(options.programs.target.c_str(), placed.c_str(), FALSE)) {
        throw std::runtime_error("cannot copy the target program into the scratch folder");
    }
    return placed;
}

// Windows' shell runs all the time. Wine starts its desktop process for the first program of a
// session that asks for the desktop window: were that a launcher, the desktop would start in the
// launcher's round, inside its job, and end with it, to start again in the next round.
void BringUpTheDesktop()
{
    GetDesktopWindow();
}

// A shortcut to the target beside it, for the shell's figures. Wine starts its COM service for the
// first program of a session that joins an apartment, which takes a second or more; Windows
// always runs it, so it is brought up first.
std::wstring PlaceShortcut(const std::wstring& target)
{
    const std::wstring shortcut = target.substr(0, target.size() - 4) + L".LNK";
    zemko_e2e::WriteShortcut(shortcut, {target, L"", zemko_e2e::FolderOf(target)});
    zemko_e2e::StartComService();
    return shortcut;
}

struct RunPair {
    std::vector<RunResult> zemko;
    std::vector<RunResult> reference;
};

// The one-entry start-up's paired rounds: each program's runs in the order of the rounds.
struct StartUpRounds {
    RunPair launchers;                     // Zemko and the reference launcher
    std::vector<RunResult> windowsReference;  // the reference with Zemko's windows
};

using Figure = std::function<double(const RunResult&)>;

Medians MediansOf(const RunPair& runs, const Figure& figure)
{
    return {Median(FiguresOf(runs.zemko, figure)), Median(FiguresOf(runs.reference, figure))};
}

Goal WithinOfTheReference(double most, const std::string& unit)
{
    return {"within " + Fixed(most, 1) + " " + unit + " of the reference",
            [most](const Medians& figure) { return figure.zemko - figure.reference <= most; }};
}

Goal AtMostTheReferencePlus(double more, int decimals, const std::string& unit)
{
    return {"at most the reference's + " + Fixed(more, decimals) + " " + unit,
            [more](const Medians& figure) { return figure.zemko <= figure.reference + more; }};
}

Goal WithinOfZero(double most, const std::string& text)
{
    return {text, [most](const Medians& figure) { return std::abs(figure.zemko) <= most; }};
}

// A paired row's difference: its median with the quartiles of the rounds, the median's
// interval and the number of rounds.
std::string PairedText(const PairedDifference& difference, int decimals)
{
    return Fixed(difference.median, decimals) + " (quartiles " + Fixed(difference.lowerQuartile, decimals) +
           " to " + Fixed(difference.upperQuartile, decimals) + "; median " +
           Fixed(difference.medianLeast, decimals) + " to " + Fixed(difference.medianMost, decimals) +
           " at 95 %; " + std::to_string(difference.rounds) + " rounds)";
}

class Bench {
public:
    Bench(Options options, std::wstring target, std::wstring shortcut)
        : options_(std::move(options)), target_(std::move(target)), shortcut_(std::move(shortcut)),
          runs_(options_.scratch)
    {
    }

    void Run()
    {
        const std::pair<const wchar_t*, void (Bench::*)()> groups[] = {
            {L"start-up", &Bench::StartUp},  {L"loading", &Bench::Loading}, {L"inside", &Bench::Inside},
            {L"shell", &Bench::Shell},       {L"pacing", &Bench::Pacing},   {L"tick", &Bench::OneTick},
            {L"idle", &Bench::Idle},         {L"storm", &Bench::Storms},
        };
        for (const auto& [name, figures] : groups) {
            if (options_.only.empty() ||
                std::find(options_.only.begin(), options_.only.end(), name) != options_.only.end()) {
                (this->*figures)();
            }
        }
    }

    const Page& Results() const { return page_; }

private:
    Options options_;
    std::wstring target_;
    std::wstring shortcut_;
    RunFolders runs_;
    Page page_;
    std::optional<StartUpRounds> oneEntry_;

    const Scale& scale() const { return options_.scale; }

    RunPair Alternate(std::size_t rounds, const RunPlan& plan, const char* what)
    {
        RunPair runs;
        for (std::size_t round = 1; round <= rounds; ++round) {
            Progress(what, round, rounds);
            runs.zemko.push_back(RunOnce(options_.programs.zemko, plan));
            runs.reference.push_back(RunOnce(options_.programs.reference, plan));
        }
        return runs;
    }

    RunResult RunOnce(const std::wstring& launcher, const RunPlan& plan)
    {
        return RunLauncher(launcher, runs_.Next(), plan);
    }

    // A figure of Zemko's against a reference run in the same rounds, held to at most `most`
    // beyond it.
    void PairedRow(const std::string& figure, const std::vector<RunResult>& zemko,
                   const std::vector<RunResult>& reference, const Figure& value, double most,
                   const std::string& unit)
    {
        const std::vector<double> zemkoValues = FiguresOf(zemko, value);
        const std::vector<double> referenceValues = FiguresOf(reference, value);
        const PairedDifference difference = PairedDifferences(zemkoValues, referenceValues);
        page_.AddRow(figure, {Median(zemkoValues), Median(referenceValues)}, PairedText(difference, 1), 1,
                     WithinOfTheReference(most, unit).text, AtMostVerdict(difference, most));
    }

    static double FirstStart(const RunResult& run) { return run.startMs.front(); }
    static double SecondAfterFirst(const RunResult& run) { return run.startMs[1] - run.startMs[0]; }
    static double PeakMb(const RunResult& run) { return run.peakWorkingSetBytes / (1024.0 * 1024.0); }

    RunPlan LoadingPlan(std::size_t entries, bool waitForExit) const
    {
        RunPlan plan;
        plan.configLines = LoadingList(target_, entries);
        plan.waitForExit = waitForExit;
        return plan;
    }

    // The one-entry runs, which the other start-up figures are measured against: Zemko and both
    // references once a round, in an order turned from round to round.
    const StartUpRounds& OneEntry()
    {
        if (!oneEntry_) {
            const std::wstring* programs[] = {&options_.programs.zemko, &options_.programs.reference,
                                              &options_.programs.windowsReference};
            std::vector<RunResult> runs[3];
            const RunPlan plan = LoadingPlan(1, true);
            for (std::size_t round = 0; round < scale().startUpRounds; ++round) {
                Progress("one entry, Zemko and both references", round + 1, scale().startUpRounds);
                for (const std::size_t program : RoundOrder(round, 3)) {
                    runs[program].push_back(RunOnce(*programs[program], plan));
                }
            }
            oneEntry_ = StartUpRounds{{std::move(runs[0]), std::move(runs[1])}, std::move(runs[2])};
        }
        return *oneEntry_;
    }

    Medians OneEntryStartUp() { return MediansOf(OneEntry().launchers, FirstStart); }

    void StartUp()
    {
        const StartUpRounds& runs = OneEntry();
        PairedRow("start-up: start call to the first program's creation, /0, one entry (ms)", runs.launchers.zemko,
                  runs.launchers.reference, FirstStart, 5, "ms");
        page_.Row("memory: peak working set, one entry (MB)", MediansOf(runs.launchers, PeakMb), 1,
            WithinOfTheReference(0.5, "MB"));
        // What the component layer costs beside the windows it makes: the reference here makes
        // the same windows, controls and fonts directly.
        PairedRow("component layer: start-up beside the same windows made directly on Win32, /0, one entry (ms)",
                  runs.launchers.zemko, runs.windowsReference, FirstStart, 2, "ms");
        // The themed controls that the manifest asks for load the common controls version 6 and
        // the theme: memory that the reference launcher, with neither, does not use.
        page_.Row("component layer: peak working set beside the same windows made directly on Win32, one entry (MB)",
            MediansOf({runs.launchers.zemko, runs.windowsReference}, PeakMb), 1, WithinOfTheReference(0.5, "MB"));
    }

    void Loading()
    {
        const Medians startUp = OneEntryStartUp();
        const RunPair medium = Alternate(scale().rounds, LoadingPlan(scale().mediumList, false), "medium list");
        const RunPair large = Alternate(scale().rounds, LoadingPlan(scale().largeList, false), "large list");
        const Medians mediumStartUp = MediansOf(medium, FirstStart);
        const Medians largeStartUp = MediansOf(large, FirstStart);
        const std::string mediumName = Grouped(scale().mediumList);
        const std::string largeName = Grouped(scale().largeList);
        page_.Row("loading: start-up with " + mediumName + " entries (ms)", mediumStartUp, 1, Reported());
        page_.Row("loading: start-up with " + largeName + " entries (ms)", largeStartUp, 1, Reported());
        page_.Row("loading: added by " + mediumName + " entries (ms)",
            {mediumStartUp.zemko - startUp.zemko, mediumStartUp.reference - startUp.reference}, 1,
            AtMostPerHundredThousand(scale().mediumList));
        page_.Row("loading: added by " + largeName + " entries (ms)",
            {largeStartUp.zemko - startUp.zemko, largeStartUp.reference - startUp.reference}, 1,
            AtMostPerHundredThousand(scale().largeList));
        page_.Row("memory: peak working set, " + Grouped(scale().largeList) + " entries, after loading (MB)",
            MediansOf(large, PeakMb), 1,
            AtMostTheReferencePlus(2 * large.zemko.front().fileBytes / (1024.0 * 1024.0), 1, "MB (twice the file)"));
        LongLine(startUp);
    }

    // Loading is to cost at most 100 ms for 100,000 entries, and proportionally less for fewer.
    static Goal AtMostPerHundredThousand(std::size_t entries)
    {
        const double most = 100.0 * static_cast<double>(entries) / 100000.0;
        return AtMost(most, "at most " + Fixed(most, 1) + " ms (100 ms for 100,000 entries)");
    }

    void LongLine(const Medians& oneEntryStartUp)
    {
        RunPlan plan;
        plan.configLines = LongLineList(target_, scale().longLineBytes);
        const RunPair runs = Alternate(scale().rounds, plan, "long line");
        const Medians startUp = MediansOf(runs, FirstStart);
        page_.Row("a " + LongLineName() + " single line: start-up (ms)", startUp, 1, Reported());
        page_.Row("a " + LongLineName() + " single line: added to the one-entry start-up (ms)",
            {startUp.zemko - oneEntryStartUp.zemko, startUp.reference - oneEntryStartUp.reference}, 1,
            AtMost(20, "at most 20 ms"));
    }

    std::string LongLineName() const { return Grouped(scale().longLineBytes / 1024) + " KB"; }

    // Zemko's own part of the start-up, timed inside its process: from its first message to its
    // first list line, /0. Whole-process figures carry Wine's start-up of a process, whose noise
    // is larger than what loading a list costs.
    void Inside()
    {
        const double one = InsideMedian(LoadingList(target_, 1), "inside, one entry");
        const double medium = InsideMedian(LoadingList(target_, scale().mediumList), "inside, medium list");
        const double large = InsideMedian(LoadingList(target_, scale().largeList), "inside, large list");
        const double longLine =
            InsideMedian(LongLineList(target_, scale().longLineBytes), "inside, long line");
        const std::string name = "inside Zemko: first message to first list line, /0, ";
        page_.Row(name + "one entry (ms)", {one, None}, 1, Reported());
        page_.Row(name + Grouped(scale().mediumList) + " entries (ms)", {medium, None}, 1, Reported());
        page_.Row(name + Grouped(scale().largeList) + " entries (ms)", {large, None}, 1, Reported());
        page_.Row(name + "a " + LongLineName() + " single line (ms)", {longLine, None}, 1, Reported());
        page_.Row("inside Zemko: added by " + Grouped(scale().mediumList) + " entries (ms)", {medium - one, None}, 1,
            AtMostPerHundredThousand(scale().mediumList));
        page_.Row("inside Zemko: added by " + Grouped(scale().largeList) + " entries (ms)", {large - one, None}, 1,
            AtMostPerHundredThousand(scale().largeList));
        page_.Row("inside Zemko: added by a " + LongLineName() + " single line (ms)", {longLine - one, None}, 1,
            AtMost(20, "at most 20 ms"));
    }

    double InsideMedian(const std::vector<std::string>& lines, const char* what)
    {
        std::vector<double> times;
        for (std::size_t round = 1; round <= scale().rounds; ++round) {
            Progress(what, round, scale().rounds);
            times.push_back(FirstMessageToFirstLineMs(options_.programs.zemko, runs_.Next(), lines, 60000));
        }
        return Median(times);
    }

    // The shell and COM are loaded at the first entry that needs them: a run of shortcuts pays
    // for them at its first one, and once. Each round runs Zemko with two programs, the reference
    // with the same, and Zemko with two shortcuts to the program, so that the three are timed
    // under the same conditions.
    void Shell()
    {
        RunPlan programs;
        programs.configLines = {"/0", TargetEntry(target_), TargetEntry(target_)};
        programs.expectedStarts = 2;
        RunPlan shortcuts = programs;
        shortcuts.configLines = {"/0", TargetEntry(shortcut_), TargetEntry(shortcut_)};
        RunPair viaPrograms;
        std::vector<RunResult> viaShortcuts;
        for (std::size_t round = 1; round <= scale().rounds; ++round) {
            Progress("programs and shortcuts", round, scale().rounds);
            viaPrograms.zemko.push_back(RunOnce(options_.programs.zemko, programs));
            viaPrograms.reference.push_back(RunOnce(options_.programs.reference, programs));
            viaShortcuts.push_back(RunOnce(options_.programs.zemko, shortcuts));
        }
        const auto zemkoOnly = [&](const Figure& figure) { return Median(FiguresOf(viaShortcuts, figure)); };
        const Medians programStartUp = MediansOf(viaPrograms, FirstStart);
        const Medians secondProgram = MediansOf(viaPrograms, SecondAfterFirst);
        const double addedAtFirst = zemkoOnly(FirstStart) - programStartUp.zemko;
        const double addedAtSecond = zemkoOnly(SecondAfterFirst) - secondProgram.zemko;
        page_.Row("shell: start-up, two programs at /0 (ms)", programStartUp, 1, Reported());
        page_.Row("shell: start-up, two shortcuts to the program at /0 (ms)", {zemkoOnly(FirstStart), None}, 1,
            Reported());
        page_.Row("shell: a shortcut rather than a program, added at the first entry (ms)", {addedAtFirst, None}, 1,
            Reported());
        page_.Row("shell: a shortcut rather than a program, added at the second entry (ms)", {addedAtSecond, None}, 1,
            Reported());
        page_.Row("shell: loading the shell and COM, paid at the first shortcut alone (ms)",
            {addedAtFirst - addedAtSecond, None}, 1, Reported());
        page_.Row("shell: peak working set, two programs (MB)", MediansOf(viaPrograms, PeakMb), 1, Reported());
        page_.Row("shell: peak working set, two shortcuts (MB)", {zemkoOnly(PeakMb), None}, 1, Reported());
    }

    void Pacing()
    {
        const unsigned interval = scale().pacingIntervalMs;
        RunPlan plan;
        plan.configLines = PacingList(target_, scale().pacingStarts, interval);
        plan.expectedStarts = scale().pacingStarts;
        plan.waitForExit = true;
        plan.timeoutMs = static_cast<double>(scale().pacingStarts + 2) * interval + 30000;
        const RunPair runs = Alternate(scale().slowRounds, plan, "pacing");
        const auto spread = [interval](const RunResult& run) { return Spread(PacingOffsets(run, interval)); };
        const auto nearly = [interval](const RunResult& run) {
            return PercentileDistance(PacingOffsets(run, interval), 95);
        };
        const auto drift = [interval](const RunResult& run) { return Drift(PacingOffsets(run, interval)); };
        const auto end = [interval](const RunResult& run) { return EndOfRun(run, interval); };
        const std::string name = "pacing, " + Grouped(scale().pacingStarts) + " starts at /" +
                                 std::to_string(interval) + ", " + std::to_string(scale().slowRounds) + " rounds";
        page_.Row(name + ": spread of the starts around k x I, all of them (ms)", MediansOf(runs, spread), 1,
            AtMostTheReferencePlus(5, 0, "ms"));
        page_.Row(name + ": 95% of the starts within this of k x I (ms)", MediansOf(runs, nearly), 1,
            AtMostTheReferencePlus(5, 0, "ms"));
        page_.Row(name + ": drift over the run (ms)", MediansOf(runs, drift), 1, WithinOfZero(5, "within 5 ms"));
        page_.Row(name + ": end of run against (N+1) x I (ms)", MediansOf(runs, end), 1,
            WithinOfZero(15.6, "within one timer quantum (15.6 ms)"));
        page_.DataFile("pacing.dat") = PacingTable(MiddleRun(runs.zemko, spread), MiddleRun(runs.reference, spread));
    }

    std::string PacingTable(const RunResult& zemko, const RunResult& reference) const
    {
        const std::vector<double> zemkoOffsets = PacingOffsets(zemko, scale().pacingIntervalMs);
        const std::vector<double> referenceOffsets = PacingOffsets(reference, scale().pacingIntervalMs);
        std::string table = "# start  zemko_offset_ms  reference_offset_ms\n";
        for (std::size_t k = 0; k < zemkoOffsets.size() && k < referenceOffsets.size(); ++k) {
            table += std::to_string(k) + " " + Fixed(zemkoOffsets[k], 3) + " " + Fixed(referenceOffsets[k], 3) + "\n";
        }
        return table;
    }

    void OneTick()
    {
        const std::size_t window = scale().tickWindow;
        RunPlan plan;
        plan.configLines = TickList(target_, scale().tickEntries, window);
        plan.expectedStarts = 4;
        plan.timeoutMs = static_cast<double>(scale().tickEntries) * 40 + 30000;
        plan.readsCpu = true;
        const RunPair runs = Alternate(scale().slowRounds, plan, "one tick");
        const double ticks = static_cast<double>(window);
        const auto cpuAt = [ticks](std::size_t from) {
            return [ticks, from](const RunResult& run) {
                return (run.cpuAtStartMs[from + 1] - run.cpuAtStartMs[from]) / ticks;
            };
        };
        const auto wallAt = [ticks](std::size_t from) {
            return [ticks, from](const RunResult& run) { return (run.startMs[from + 1] - run.startMs[from]) / ticks; };
        };
        const std::string name = "a tick of " + Grouped(scale().tickEntries) + " entries at /0";
        const std::string first = "first " + Grouped(window) + " ticks";
        const std::string last = "last " + Grouped(window) + " ticks";
        const Medians cpuFirst = MediansOf(runs, cpuAt(0));
        const Medians wallFirst = MediansOf(runs, wallAt(0));
        page_.Row("one tick: CPU time of " + name + ", " + first + " (ms)", cpuFirst, 3, Reported());
        page_.Row("one tick: CPU time of " + name + ", " + last + " (ms)", MediansOf(runs, cpuAt(2)), 3,
            SameAsFirst(cpuFirst.zemko, 3));
        page_.Row("one tick: time between ticks, " + first + " (ms)", wallFirst, 2, Reported());
        page_.Row("one tick: time between ticks, " + last + " (ms)", MediansOf(runs, wallAt(2)), 2,
            SameAsFirst(wallFirst.zemko, 2));
    }

    // A tick costs the same whatever is left of the list: the last ticks within a quarter, or
    // one clock reading over the window, of the first ones.
    Goal SameAsFirst(double first, int decimals) const
    {
        const double most = std::max(first * 1.25, first + CpuClockReadingMs / static_cast<double>(scale().tickWindow));
        return AtMost(most, "the same as the first ticks: at most " + Fixed(most, decimals) + " ms");
    }

    void Idle()
    {
        const unsigned interval = scale().idleIntervalMs;
        RunPlan plan;
        plan.configLines = PacingList(target_, 2, interval);
        plan.expectedStarts = 2;
        plan.timeoutMs = 3.0 * interval + 30000;
        plan.readsCpu = true;
        const RunPair runs = Alternate(scale().slowRounds, plan, "idle");
        const auto between = [](const RunResult& run) { return run.cpuAtStartMs[1] - run.cpuAtStartMs[0]; };
        page_.Row("idle: CPU time from one tick to the next at /" + std::to_string(interval) +
                      ", the tick included (ms)",
            MediansOf(runs, between), 1, AtMostTheReferencePlus(CpuClockReadingMs, 1, "ms (one clock reading)"));
    }

    void Storms()
    {
        RunLogonStorms(options_.programs.zemko, options_.programs.storm, options_.scratch + L"\\STORM", scale(), runs_,
                       page_);
    }
};

void WriteText(const std::wstring& name, const std::string& text)
{
    const UniqueFileHandle file(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        throw std::runtime_error("cannot write the bench's results");
    }
}

std::string Lines(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    try {
        const Options options = ParseOptions(argc, argv);
        BringUpTheDesktop();
        const std::wstring target = PlaceTarget(options);
        Bench bench(options, target, PlaceShortcut(target));
        bench.Run();
        CreateDirectoryW(options.out.c_str(), nullptr);
        WriteText(options.out + L"\\figures.md", Lines(bench.Results().Rows()));
        for (const auto& [file, text] : bench.Results().DataFiles()) {
            WriteText(options.out + L"\\" + std::wstring(file.begin(), file.end()), text);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zemko_bench: %s\n", error.what());
        return 1;
    }
}
