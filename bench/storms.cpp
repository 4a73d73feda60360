#include "storms.h"

#include "storm_run.h"

#include "core/RunOption.h"
#include "driver/paths.h"
#include "vcl/WideText.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zemko_bench {

namespace {

// How Zemko is told to start a storm's programs.
struct StormCase {
    std::string name;
    std::vector<std::string> options;
    double pauseMs;
    double longestWaitMs;  // for one program to be ready; 0 without /IDLE
};

// All at once, as the Startup folder starts them.
StormCase AtOnce() { return {"/0", {"/0"}, 0, 0}; }
// Zemko's default pause.
StormCase DefaultPause() { return {"/1000", {"/1000"}, 1000, 0}; }
// Paced by readiness, waiting for each program at most limitMs, Zemko's own longest wait
// when 0.
StormCase ByReadiness(unsigned limitMs)
{
    const std::string idle = limitMs == 0 ? "/IDLE" : "/IDLE:" + std::to_string(limitMs);
    return {idle + " /0", {idle, "/0"}, 0, limitMs == 0 ? static_cast<double>(DefaultReadinessLimitMs) : limitMs};
}

// One storm: its list and the cases it is run in, the last the one paced by readiness, and
// each case's runs in the order of the rounds.
struct Storm {
    std::string name;  // what its rows begin with
    std::string file;  // its plot's data: file.dat and file-processors.dat
    std::vector<StormEntry> entries;
    std::vector<StormCase> cases;
    std::vector<std::vector<StormRun>> runs;
};

using StormFigure = std::function<double(const StormRun&)>;

double MedianOf(const std::vector<StormRun>& runs, const StormFigure& figure)
{
    return Median(FiguresOf(runs, figure));
}

double MostOf(const std::vector<StormRun>& runs, const StormFigure& figure)
{
    double most = 0;
    for (const StormRun& run : runs) {
        most = std::max(most, figure(run));
    }
    return most;
}

double FirstStartMs(const StormRun& run) { return run.programs.front().startMs; }
double MostAtOnce(const StormRun& run) { return static_cast<double>(MostStartingAtOnce(run)); }
double LastReadyFromFirstStart(const StormRun& run) { return LastReadyMs(run) - FirstStartMs(run); }
double FirstReadyFromFirstStart(const StormRun& run) { return FirstReadyMs(run) - FirstStartMs(run); }

// The program of a storm's run that takes ms by its own clock; a storm's programs are named
// for their times, so no two of one storm share one.
std::size_t ProgramTaking(const StormRun& run, unsigned ms)
{
    for (std::size_t program = 0; program < run.programs.size(); ++program) {
        if (run.programs[program].readinessMs == ms) {
            return program;
        }
    }
    throw std::runtime_error("a storm's program was never started");
}

double OwnTimesMs(const std::vector<StormEntry>& entries)
{
    double sum = 0;
    for (const StormEntry& entry : entries) {
        sum += entry.ms;
    }
    return sum;
}

double PerProgram(double ms, const std::vector<StormEntry>& entries)
{
    return ms * static_cast<double>(entries.size());
}

// Paced by readiness, the storm's programs are all ready within their own times one after
// another and this much more for each, counted from the first start: the chain that a
// launcher starting them one at a time cannot shorten. Zemko's own start-up before it, and
// the half second in which the first start measures the machine's other work, have a row of
// their own.
constexpr double StormLeewayPerProgramMs = 150;
// On a busy machine each program may take this much longer again, its start-up sharing the
// processors, and the launcher's look at them telling later that it is done.
constexpr double BusyLeewayPerProgramMs = 300;
// Paced by readiness, a program that computes gets the processors nearly to itself: its load
// within this many times its load alone.
constexpr double ContendingLoadRatio = 1.2;
// ... and the first program ready this many times sooner than when all of them start at once.
constexpr double ContendingFirstReadySooner = 3;
// The stub's program is the fifth, 2,500 ms: in the middle of the list, long enough that a
// start made without waiting for it lands well before it is ready.
constexpr std::size_t StubbedEntry = 4;

double StormBudgetMs(const std::vector<StormEntry>& entries)
{
    return OwnTimesMs(entries) + PerProgram(StormLeewayPerProgramMs, entries);
}

double BusyBudgetMs(const std::vector<StormEntry>& entries)
{
    return StormBudgetMs(entries) + PerProgram(BusyLeewayPerProgramMs, entries);
}

// Room for the pause and the longest wait before every program.
double StormTimeoutMs(const StormCase& storm, const std::vector<StormEntry>& entries)
{
    return OwnTimesMs(entries) + PerProgram(storm.pauseMs + storm.longestWaitMs, entries) + 30000;
}

// The run a storm's panel shows for its rounds.
const StormRun& MedianStormRun(const std::vector<StormRun>& runs)
{
    return MiddleRun(runs, LastReadyMs);
}

std::string ListedName(const Storm& storm, unsigned ms)
{
    for (const StormEntry& entry : storm.entries) {
        if (entry.ms == ms) {
            return Narrow(zemko_e2e::FileNameOf(entry.listed));
        }
    }
    return "?";
}

// The same run's busy share of the processors over the quiet window, one block per case.
std::string StormProcessors(const StormRun& run)
{
    std::string block = "# at_ms  busy_percent\n";
    const std::vector<double> busy = BusyShares(run.processors);
    for (std::size_t i = 0; i < busy.size(); ++i) {
        if (busy[i] >= 0) {
            block += Fixed(run.processors[i].atMs, 1) + " " + Fixed(100 * busy[i], 1) + "\n";
        }
    }
    return block + "\n\n";
}

class LogonStorms {
public:
    LogonStorms(const std::wstring& zemko, const StormPrograms& programs, const std::wstring& folder,
                const Scale& scale, RunFolders& runs, Page& page)
        : zemko_(zemko), programs_(programs), folder_(folder), scale_(scale), runs_(runs), page_(page)
    {
    }

    // Each round runs every storm in turn.
    void Run()
    {
        const std::vector<StormEntry> sleeping = PlaceStorm(programs_.target, folder_, StormReadinessMs(), L"MS");
        std::vector<StormEntry> stubbed = sleeping;
        stubbed[StubbedEntry] = PlaceStub(programs_.stub, sleeping[StubbedEntry]);
        const unsigned limitMs = scale_.otherStormsReadinessLimitMs;
        Storm quiet{"logon storm", "storm", sleeping,
                    {AtOnce(), DefaultPause(), ByReadiness(scale_.stormReadinessLimitMs)}, {}};
        Storm busy{"logon storm on a busy machine (every processor " + std::to_string(scale_.busyMachinePercent) +
                       " % busy)",
                   "storm-busy", sleeping, {AtOnce(), DefaultPause(), ByReadiness(limitMs)}, {}};
        Storm contending{ContendingName(), "storm-contending",
                         PlaceStorm(programs_.target, folder_, scale_.contendingWorkMs, L"CPU"),
                         {AtOnce(), ByReadiness(limitMs)}, {}};
        Storm late{LateName(), "storm-late", PlaceStorm(programs_.target, folder_, scale_.lateWorkMs, L"LATE"),
                   {AtOnce(), ByReadiness(limitMs)}, {}};
        Storm stub{"logon storm with a stub (" + Narrow(zemko_e2e::FileNameOf(stubbed[StubbedEntry].listed)) +
                       " starts " + Narrow(zemko_e2e::FileNameOf(stubbed[StubbedEntry].program)) + " and ends)",
                   "storm-stub", stubbed, {ByReadiness(limitMs)}, {}};
        std::vector<std::vector<double>> alone;
        for (std::size_t round = 1; round <= scale_.stormRounds; ++round) {
            Progress("logon storms", round, scale_.stormRounds);
            RunCases(quiet);
            {
                const BusyMachine machine(programs_.backgroundLoad, scale_.busyMachinePercent);
                RunCases(busy, &machine);
            }
            RunAlone(contending, alone);
            RunCases(contending);
            RunCases(late);
            RunCases(stub);
        }
        QuietStormRows(quiet);
        BusyStormRows(busy);
        ContendingStormRows(contending, alone);
        LateStormRows(late);
        StubStormRows(stub);
    }

private:
    const std::wstring& zemko_;
    const StormPrograms& programs_;
    const std::wstring& folder_;
    const Scale& scale_;
    RunFolders& runs_;
    Page& page_;

    std::string StormName(const Storm& storm, const StormCase& pace) const
    {
        return storm.name + ", " + std::to_string(storm.entries.size()) + " programs at " + pace.name + ", " +
               std::to_string(scale_.stormRounds) + " rounds";
    }

    std::string ContendingName() const
    {
        const auto [least, most] =
            std::minmax_element(scale_.contendingWorkMs.begin(), scale_.contendingWorkMs.end());
        return "logon storm of programs that compute (" + Grouped(*least) + " to " + Grouped(*most) +
               " ms on every processor)";
    }

    std::string LateName() const
    {
        const auto [least, most] = std::minmax_element(scale_.lateWorkMs.begin(), scale_.lateWorkMs.end());
        return "logon storm of programs that work just after their window (" + Grouped(*least) + " to " +
               Grouped(*most) + " ms on every processor, 100 ms after they are ready)";
    }

    void RunCases(Storm& storm, const BusyMachine* machine = nullptr)
    {
        storm.runs.resize(storm.cases.size());
        for (std::size_t c = 0; c < storm.cases.size(); ++c) {
            if (machine) {
                machine->CheckAtWork();
            }
            storm.runs[c].push_back(RunStorm(zemko_, runs_.Next(), storm.cases[c].options,
                                             storm.entries, StormTimeoutMs(storm.cases[c], storm.entries)));
            if (machine) {
                machine->CheckAtWork();
            }
        }
    }

    // Each program on its own, started by Zemko at /0 as the only entry: its load with the
    // machine as the storm finds it, nothing of the storm's beside it.
    void RunAlone(const Storm& storm, std::vector<std::vector<double>>& loads)
    {
        loads.resize(storm.entries.size());
        const StormCase alone = AtOnce();
        for (std::size_t entry = 0; entry < storm.entries.size(); ++entry) {
            const std::vector<StormEntry> one{storm.entries[entry]};
            loads[entry].push_back(LoadMs(
                RunStorm(zemko_, runs_.Next(), alone.options, one, StormTimeoutMs(alone, one))
                    .programs.front()));
        }
    }

    void CommonStormRows(const std::string& name, const std::vector<StormRun>& runs, const std::string& atOnce)
    {
        page_.Row(name + ": Zemko's start to the first start (ms)", {MedianOf(runs, FirstStartMs), None}, 0,
            Reported());
        page_.Row(name + ": Zemko's start to the last program ready (ms)", {MedianOf(runs, LastReadyMs), None}, 0,
            Reported());
        page_.Row(name + ": most programs starting at once (started, not yet ready" + atOnce + "), in any round",
            {MostOf(runs, MostAtOnce), None}, 0, Reported());
    }

    // Rounds that meet a storm's goal, against every round.
    void RoundsRow(const std::string& figure, const std::vector<StormRun>& runs,
                   const std::function<bool(const StormRun&)>& met)
    {
        const auto rounds = static_cast<double>(runs.size());
        page_.Row(figure, {static_cast<double>(std::count_if(runs.begin(), runs.end(), met)), None}, 0,
            {"every round", [rounds](const Medians& figure) { return figure.zemko >= rounds; }});
    }

    // The paced case's rounds with `what` and the last ready within budgetMs of the first start,
    // a budget made up as `budget` says; and the goal's line on its panel.
    void PacedGoalRows(const Storm& storm, const std::string& what, double budgetMs, const std::string& budget,
                       const std::function<bool(const StormRun&)>& met)
    {
        RoundsRow(StormName(storm, storm.cases.back()) + ": rounds with " + what + " and the last ready within " +
                      Grouped(static_cast<std::size_t>(budgetMs)) + " ms (" + budget + ") of the first start",
                  storm.runs.back(), met);
        GoalLine(storm, budgetMs);
    }

    void QuietStormRows(const Storm& storm)
    {
        for (std::size_t c = 0; c < storm.cases.size(); ++c) {
            const std::string name = StormName(storm, storm.cases[c]);
            const std::vector<StormRun>& runs = storm.runs[c];
            CommonStormRows(name, runs, "");
            page_.Row(name + ": time lost waiting, every started program ready and the processors quiet (ms)",
                {MedianOf(runs, LostWaitingMs), None}, 0, Reported());
            page_.Row(name + ": processors quiet (at most " + Fixed(100 * QuietBusyShare, 0) + " % busy over " +
                    Fixed(QuietWindowMs, 0) + " ms), share of the run to the last ready (%)",
                {MedianOf(runs, [](const StormRun& run) { return 100 * QuietShare(run); }), None}, 0, Reported());
            const StormRun& shown = MedianStormRun(runs);
            AddPanel(storm, storm.cases[c], shown,
                     Grouped(static_cast<std::size_t>(LostWaitingMs(shown))) + " ms lost waiting");
        }
        const double budgetMs = StormBudgetMs(storm.entries);
        const auto met = [budgetMs](const StormRun& run) {
            return MostStartingAtOnce(run) <= 1 && LastReadyFromFirstStart(run) <= budgetMs;
        };
        PacedGoalRows(storm, "never more than one program starting at once", budgetMs,
                      "their own " + Grouped(static_cast<std::size_t>(OwnTimesMs(storm.entries))) + " ms + " +
                          Fixed(StormLeewayPerProgramMs, 0) + " ms each",
                      met);
    }

    void BusyStormRows(const Storm& storm)
    {
        const double longestWaitMs = storm.cases.back().longestWaitMs;
        const auto atTheLimit = [longestWaitMs](const StormRun& run) {
            return static_cast<double>(StartsAtTheLongestWait(run, longestWaitMs));
        };
        const auto busyBefore = [](const StormRun& run) { return 100 * BusyShareBeforeStart(run); };
        for (std::size_t c = 0; c < storm.cases.size(); ++c) {
            const std::string name = StormName(storm, storm.cases[c]);
            const std::vector<StormRun>& runs = storm.runs[c];
            CommonStormRows(name, runs, "");
            page_.Row(name + ": processors busy over the " + Fixed(QuietWindowMs, 0) + " ms before Zemko's start (%)",
                {MedianOf(runs, busyBefore), None}, 0, Reported());
            const StormRun& shown = MedianStormRun(runs);
            std::string detail = Fixed(busyBefore(shown), 0) + " % busy before the start";
            if (storm.cases[c].longestWaitMs > 0) {
                page_.Row(name + ": starts made at the longest wait (" +
                        Grouped(static_cast<std::size_t>(longestWaitMs)) + " ms after the one before), most in any round",
                    {MostOf(runs, atTheLimit), None}, 0, Reported());
                detail += ", " + Fixed(atTheLimit(shown), 0) + " starts at the longest wait";
            }
            AddPanel(storm, storm.cases[c], shown, detail);
        }
        const double budgetMs = BusyBudgetMs(storm.entries);
        const auto met = [budgetMs, longestWaitMs](const StormRun& run) {
            return StartsAtTheLongestWait(run, longestWaitMs) == 0 && LastReadyFromFirstStart(run) <= budgetMs;
        };
        PacedGoalRows(storm, "no start at the longest wait", budgetMs,
                      "the quiet storm's " + Grouped(static_cast<std::size_t>(StormBudgetMs(storm.entries))) +
                          " ms + " + Fixed(BusyLeewayPerProgramMs, 0) + " ms each",
                      met);
    }

    // The columns "Zemko" and "reference" hold a figure and what it is measured against: a
    // program's load in the storm and alone; at /IDLE, the first and last ready and those at /0.
    void ContendingStormRows(const Storm& storm, const std::vector<std::vector<double>>& alone)
    {
        double aloneSumMs = 0;
        for (const std::vector<double>& loads : alone) {
            aloneSumMs += Median(loads);
        }
        const double budgetMs = aloneSumMs + PerProgram(StormLeewayPerProgramMs, storm.entries);
        const std::vector<StormRun>& atOnce = storm.runs.front();
        for (std::size_t c = 0; c < storm.cases.size(); ++c) {
            const bool paced = storm.cases[c].longestWaitMs > 0;
            const std::string name = StormName(storm, storm.cases[c]);
            const std::vector<StormRun>& runs = storm.runs[c];
            for (std::size_t entry = 0; entry < storm.entries.size(); ++entry) {
                const unsigned ms = storm.entries[entry].ms;
                const auto load = [ms](const StormRun& run) { return LoadMs(run.programs[ProgramTaking(run, ms)]); };
                const Goal goal =
                    paced ? Goal{"at most " + Fixed(ContendingLoadRatio, 1) + " x alone",
                                 [](const Medians& figure) { return figure.zemko <= ContendingLoadRatio * figure.reference; }}
                          : Reported();
                page_.Row(name + ": " + Narrow(zemko_e2e::FileNameOf(storm.entries[entry].program)) +
                        "'s load, its start to its ready, against the same alone (ms)",
                    {MedianOf(runs, load), Median(alone[entry])}, 0, goal);
            }
            const Medians first{MedianOf(runs, FirstReadyFromFirstStart), MedianOf(atOnce, FirstReadyFromFirstStart)};
            const Medians last{MedianOf(runs, LastReadyFromFirstStart), MedianOf(atOnce, LastReadyFromFirstStart)};
            if (paced) {
                page_.Row(name + ": the first ready, from the first start, against /0's (ms)", first, 0,
                    {"at least " + Fixed(ContendingFirstReadySooner, 0) + " times sooner than at /0",
                     [](const Medians& figure) { return figure.zemko * ContendingFirstReadySooner <= figure.reference; }});
                page_.Row(name + ": the last ready, from the first start, against /0's (ms)", last, 0,
                    AtMost(budgetMs, "at most " + Grouped(static_cast<std::size_t>(budgetMs)) +
                                         " ms (the loads alone, " + Grouped(static_cast<std::size_t>(aloneSumMs)) +
                                         " ms, + " + Fixed(StormLeewayPerProgramMs, 0) + " ms each)"));
            } else {
                page_.Row(name + ": the first ready, from the first start (ms)", {first.zemko, None}, 0, Reported());
                page_.Row(name + ": the last ready, from the first start (ms)", {last.zemko, None}, 0, Reported());
            }
            page_.Row(name + ": most programs starting at once (started, not yet ready), in any round",
                {MostOf(runs, MostAtOnce), None}, 0, Reported());
            const StormRun& shown = MedianStormRun(runs);
            AddPanel(storm, storm.cases[c], shown,
                     "the first ready " + Grouped(static_cast<std::size_t>(FirstReadyFromFirstStart(shown))) +
                         " ms after the first start");
        }
        GoalLine(storm, budgetMs);
    }

    // The goal, paced by readiness, in every round: no start while the program before it works.
    // The last ready is reported: the programs' work takes longer than its processor time says
    // under Wine, whose server each of their threads asks for its time.
    void LateStormRows(const Storm& storm)
    {
        const auto duringWork = [](const StormRun& run) { return static_cast<double>(StartsDuringTheWorkBefore(run)); };
        for (std::size_t c = 0; c < storm.cases.size(); ++c) {
            const std::string name = StormName(storm, storm.cases[c]);
            const std::vector<StormRun>& runs = storm.runs[c];
            CommonStormRows(name, runs, "");
            page_.Row(name + ": the last ready, from the first start (ms)", {MedianOf(runs, LastReadyFromFirstStart), None},
                0, Reported());
            page_.Row(name + ": starts made while the program before was still at its work, most in any round",
                {MostOf(runs, duringWork), None}, 0, Reported());
            const StormRun& shown = MedianStormRun(runs);
            AddPanel(storm, storm.cases[c], shown,
                     Fixed(duringWork(shown), 0) + " starts while the program before worked");
        }
        RoundsRow(StormName(storm, storm.cases.back()) + ": rounds with no start while the program before worked",
                  storm.runs.back(), [](const StormRun& run) { return StartsDuringTheWorkBefore(run) == 0; });
    }

    void StubStormRows(const Storm& storm)
    {
        const unsigned stubbedMs = storm.entries[StubbedEntry].ms;
        const auto afterReady = [stubbedMs](const StormRun& run) {
            return NextStartAfterReadyMs(run, ProgramTaking(run, stubbedMs)).value_or(None);
        };
        const StormCase& pace = storm.cases.front();
        const std::string name = StormName(storm, pace);
        const std::vector<StormRun>& runs = storm.runs.front();
        const std::string program = Narrow(zemko_e2e::FileNameOf(storm.entries[StubbedEntry].program));
        CommonStormRows(name, runs, "; the stub's program counted");
        page_.Row(name + ": the next start after the stub's, less " + program + "'s ready (ms; below 0: before it)",
            {MedianOf(runs, afterReady), None}, 0, Reported());
        RoundsRow(name + ": rounds with the next start after " + program +
                      " was ready and never more than one program starting at once",
                  runs, [&afterReady](const StormRun& run) { return afterReady(run) >= 0 && MostStartingAtOnce(run) <= 1; });
        const StormRun& shown = MedianStormRun(runs);
        const double after = afterReady(shown);
        AddPanel(storm, pace, shown,
                 "the next start " + Grouped(static_cast<std::size_t>(std::abs(after))) + " ms " +
                     (after < 0 ? "before " : "after ") + program + " was ready");
    }

    // One block per case, gnuplot's index: a bar per program from its start to its ready, in
    // the order they started, under Zemko's own from the start call to its first wait for
    // messages; the block's first line titles its panel. A stub's program starts later than its
    // stub, the launcher's start of it.
    void AddPanel(const Storm& storm, const StormCase& pace, const StormRun& run, const std::string& detail)
    {
        std::string block = "# panel: Zemko " + pace.name + ": the last ready at " +
                            Grouped(static_cast<std::size_t>(LastReadyMs(run))) + " ms, at most " +
                            std::to_string(MostStartingAtOnce(run)) + " starting at once, " + detail + "\n" +
                            "# first_start_ms: " + Fixed(FirstStartMs(run), 1) + "\n" +
                            "# row  start_ms  ready_ms  readiness_ms  name  program_start_ms\n" + "0 0.0 " +
                            Fixed(run.launcherReadyMs, 1) + " - Zemko 0.0\n";
        for (std::size_t row = 0; row < run.programs.size(); ++row) {
            const StormProgram& program = run.programs[row];
            const double ownStartMs = program.programStartMs >= 0 ? program.programStartMs : program.startMs;
            block += std::to_string(row + 1) + " " + Fixed(program.startMs, 1) + " " + Fixed(program.readyMs, 1) +
                     " " + std::to_string(program.readinessMs) + " " + ListedName(storm, program.readinessMs) + " " +
                     Fixed(ownStartMs, 1) + "\n";
        }
        page_.DataFile(storm.file + ".dat") += block + "\n\n";
        page_.DataFile(storm.file + "-processors.dat") += StormProcessors(run);
    }

    // The paced panel's goal: every program ready by then, counted from its first start.
    void GoalLine(const Storm& storm, double budgetMs)
    {
        page_.DataFile(storm.file + ".dat") +=
            "# goal_ms " + Fixed(FirstStartMs(MedianStormRun(storm.runs.back())) + budgetMs, 0) + "\n";
    }
};

}  // namespace

void RunLogonStorms(const std::wstring& zemko, const StormPrograms& programs, const std::wstring& folder,
                    const Scale& scale, RunFolders& runs, Page& page)
{
    LogonStorms(zemko, programs, folder, scale, runs, page).Run();
}

}  // namespace zemko_bench
