// zemko_bench: times Zemko against the reference launcher under the same conditions, rounds
// alternated (Zemko, reference, Zemko, ...), each figure the median of its rounds. It writes the
// table's rows to figures.md and the pacing chart's data to pacing.dat in its output folder, and
// prints them. It fails only when a run fails, never on a figure.
//
//   zemko_bench [--smoke] [--zemko EXE] [--reference EXE] [--target EXE] [--scratch FOLDER]
//               [--out FOLDER] [--rounds N] [--slow-rounds N] [--tick-entries N]
//
// The programs default to those beside zemko_bench.exe, the folders to bench-scratch beside it.
#include "figures.h"
#include "launch_run.h"
#include "vcl/ExecutablePath.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zemko_bench;

namespace {

struct Programs {
    std::wstring zemko;
    std::wstring reference;
    std::wstring target;
};

struct Options {
    Programs programs;
    std::wstring scratch;
    std::wstring out;
    Scale scale;
};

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
    Options options{{zemko, folder + L"\\reference_launcher.exe", folder + L"\\bench_target.exe"},
                    folder + L"\\bench-scratch", L"", Scale{}};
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
        } else if (option == L"--target") {
            options.programs.target = value;
        } else if (option == L"--scratch") {
            options.scratch = value;
        } else if (option == L"--out") {
            options.out = value;
        } else if (option == L"--rounds") {
            options.scale.rounds = Count(value);
        } else if (option == L"--slow-rounds") {
            options.scale.slowRounds = Count(value);
        } else if (option == L"--tick-entries") {
            options.scale.tickEntries = Count(value);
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

struct RunPair {
    std::vector<RunResult> zemko;
    std::vector<RunResult> reference;
};

using Figure = std::function<double(const RunResult&)>;

struct Medians {
    double zemko;
    double reference;
};

Medians MediansOf(const RunPair& runs, const Figure& figure)
{
    std::vector<double> zemko;
    std::vector<double> reference;
    for (const RunResult& run : runs.zemko) {
        zemko.push_back(figure(run));
    }
    for (const RunResult& run : runs.reference) {
        reference.push_back(figure(run));
    }
    return {Median(zemko), Median(reference)};
}

std::string Grouped(std::size_t number)
{
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string Fixed(double value, int decimals)
{
    std::string text(32, '\0');
    text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.*f", decimals, value)));
    return text;
}

std::string RatioText(const Medians& figure)
{
    if (figure.zemko <= 0 || figure.reference <= 0) {
        return "-";
    }
    return "x" + Fixed(figure.zemko / figure.reference, 2);
}

class Bench {
public:
    Bench(Options options, std::wstring target) : options_(std::move(options)), target_(std::move(target)) {}

    void Run()
    {
        Loading();
        LongLine();
        Pacing();
        OneTick();
        Idle();
    }

    const std::vector<std::string>& Rows() const { return rows_; }
    const std::string& PacingData() const { return pacingData_; }

private:
    Options options_;
    std::wstring target_;
    std::vector<std::string> rows_;
    std::string pacingData_;
    Medians oneLineStartUp_{0, 0};
    std::size_t runNumber_ = 0;

    const Scale& scale() const { return options_.scale; }

    RunPair Alternate(std::size_t rounds, const RunPlan& plan, const char* what)
    {
        RunPair runs;
        for (std::size_t round = 1; round <= rounds; ++round) {
            std::printf("  %s: round %zu of %zu\n", what, round, rounds);
            std::fflush(stdout);
            runs.zemko.push_back(RunOnce(options_.programs.zemko, plan));
            runs.reference.push_back(RunOnce(options_.programs.reference, plan));
        }
        return runs;
    }

    RunResult RunOnce(const std::wstring& launcher, const RunPlan& plan)
    {
        const std::wstring folder = options_.scratch + L"\\run" + std::to_wstring(++runNumber_ % 2);
        return RunLauncher(launcher, folder, plan);
    }

    void Row(const std::string& figure, const Medians& values, int decimals, const std::string& goal)
    {
        rows_.push_back("| " + figure + " | " + Fixed(values.zemko, decimals) + " | " +
                        Fixed(values.reference, decimals) + " | " + RatioText(values) + " | " + goal + " |");
        std::printf("%s\n", rows_.back().c_str());
        std::fflush(stdout);
    }

    static double StartUp(const RunResult& run) { return run.startMs.front(); }
    static double PeakMb(const RunResult& run) { return run.peakWorkingSetBytes / (1024.0 * 1024.0); }

    RunPlan LoadingPlan(std::size_t entries, bool waitForExit) const
    {
        RunPlan plan;
        plan.configLines = LoadingList(target_, entries);
        plan.waitForExit = waitForExit;
        return plan;
    }

    void Loading()
    {
        const RunPair one = Alternate(scale().rounds, LoadingPlan(1, true), "one entry");
        const Medians startUp = MediansOf(one, StartUp);
        oneLineStartUp_ = startUp;
        Row("start-up: start call to the first program's creation, /0, one entry (ms)", startUp, 1,
            "at most x1.10 the reference");

        const RunPair medium = Alternate(scale().rounds, LoadingPlan(scale().mediumList, false), "medium list");
        const RunPair large = Alternate(scale().rounds, LoadingPlan(scale().largeList, false), "large list");
        const Medians mediumStartUp = MediansOf(medium, StartUp);
        const Medians largeStartUp = MediansOf(large, StartUp);
        const std::string mediumName = Grouped(scale().mediumList);
        const std::string largeName = Grouped(scale().largeList);
        Row("loading: start-up with " + mediumName + " entries (ms)", mediumStartUp, 1, "linear in the entries");
        Row("loading: start-up with " + largeName + " entries (ms)", largeStartUp, 1, "linear in the entries");
        const Medians addedMedium{mediumStartUp.zemko - startUp.zemko, mediumStartUp.reference - startUp.reference};
        const Medians addedLarge{largeStartUp.zemko - startUp.zemko, largeStartUp.reference - startUp.reference};
        Row("loading: added by " + mediumName + " entries (ms)", addedMedium, 1, "linear in the entries");
        Row("loading: added by " + largeName + " entries (ms)", addedLarge, 1,
            scale().largeList == 100000 ? "at most 100 ms" : "at most 100 ms at 100,000 entries");
        Memory(one, large);
    }

    void Memory(const RunPair& one, const RunPair& large)
    {
        const Medians onePeak = MediansOf(one, PeakMb);
        const Medians largePeak = MediansOf(large, PeakMb);
        const double fileMb = large.zemko.front().fileBytes / (1024.0 * 1024.0);
        Row("memory: peak working set, one entry (MB)", onePeak, 1,
            "at most the reference's + 2 x the file = " + Fixed(onePeak.reference, 1) + " MB");
        Row("memory: peak working set, " + Grouped(scale().largeList) + " entries, after loading (MB)", largePeak, 1,
            "at most the reference's + 2 x " + Fixed(fileMb, 2) + " MB = " +
                Fixed(largePeak.reference + 2 * fileMb, 1) + " MB");
    }

    void LongLine()
    {
        RunPlan plan;
        plan.configLines = LongLineList(target_, scale().longLineBytes);
        const RunPair runs = Alternate(scale().rounds, plan, "long line");
        const Medians startUp = MediansOf(runs, StartUp);
        const std::string size = Grouped(scale().longLineBytes / 1024) + " KB";
        Row("a " + size + " single line: start-up (ms)", startUp, 1, "within 20 ms of a one-line file");
        Row("a " + size + " single line: added to the one-line start-up (ms)",
            Medians{startUp.zemko - oneLineStartUp_.zemko, startUp.reference - oneLineStartUp_.reference}, 1,
            "at most 20 ms");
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
        const auto drift = [interval](const RunResult& run) { return Drift(PacingOffsets(run, interval)); };
        const auto end = [interval](const RunResult& run) { return EndOfRun(run, interval); };
        const std::string name = Grouped(scale().pacingStarts) + " starts at /" + std::to_string(interval);
        const Medians spreads = MediansOf(runs, spread);
        Row("pacing, " + name + ": spread of the starts around k x I (ms)", spreads, 1,
            "at most the reference's + 5 ms = " + Fixed(spreads.reference + 5, 1) + " ms");
        Row("pacing, " + name + ": drift over the run (ms)", MediansOf(runs, drift), 1, "within 5 ms");
        Row("pacing, " + name + ": end of run against (N+1) x I (ms)", MediansOf(runs, end), 1,
            "within one timer quantum (15.6 ms)");
        pacingData_ = PacingTable(MedianSpreadRun(runs.zemko, spread), MedianSpreadRun(runs.reference, spread));
    }

    static const RunResult& MedianSpreadRun(const std::vector<RunResult>& runs, const Figure& spread)
    {
        std::vector<const RunResult*> ordered;
        for (const RunResult& run : runs) {
            ordered.push_back(&run);
        }
        std::sort(ordered.begin(), ordered.end(),
                  [&](const RunResult* a, const RunResult* b) { return spread(*a) < spread(*b); });
        return *ordered[ordered.size() / 2];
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
        const Medians cpuLast = MediansOf(runs, cpuAt(2));
        Row("one tick: CPU time of " + name + ", " + first + " (ms)", cpuFirst, 3, "the same at both ends");
        Row("one tick: CPU time of " + name + ", " + last + " (ms)", cpuLast, 3,
            "the same at both ends (Zemko x" + Fixed(cpuLast.zemko / std::max(cpuFirst.zemko, 1e-9), 2) +
                ", reference x" + Fixed(cpuLast.reference / std::max(cpuFirst.reference, 1e-9), 2) + ")");
        Row("one tick: time between ticks, " + first + " (ms)", MediansOf(runs, wallAt(0)), 2, "the same at both ends");
        Row("one tick: time between ticks, " + last + " (ms)", MediansOf(runs, wallAt(2)), 2, "the same at both ends");
    }

    void Idle()
    {
        const unsigned interval = scale().idleIntervalMs;
        RunPlan plan;
        plan.configLines = PacingList(target_, 2, interval);
        plan.expectedStarts = 2;
        plan.timeoutMs = 3.0 * interval + 30000;
        const RunPair runs = Alternate(scale().slowRounds, plan, "idle");
        const auto between = [](const RunResult& run) { return run.cpuAtStartMs[1] - run.cpuAtStartMs[0]; };
        Row("idle: CPU time from one tick to the next at /" + std::to_string(interval) + ", the tick included (ms)",
            MediansOf(runs, between), 1, "0 ms beyond the ticks themselves");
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
        Bench bench(options, PlaceTarget(options));
        bench.Run();
        CreateDirectoryW(options.out.c_str(), nullptr);
        WriteText(options.out + L"\\figures.md", Lines(bench.Rows()));
        WriteText(options.out + L"\\pacing.dat", bench.PacingData());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zemko_bench: %s\n", error.what());
        return 1;
    }
}
