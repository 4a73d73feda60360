#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <utility>
#include <stdexcept>

namespace zemko_bench {

namespace {

std::string Capitals(const std::wstring& path)
{
    std::string text;
    for (const wchar_t c : path) {
        if (c >= 0x80) {
            throw std::runtime_error("the bench's folders must have plain ASCII names");
        }
        const char ascii = static_cast<char>(c);
        text += ascii >= 'a' && ascii <= 'z' ? static_cast<char>(ascii - 'a' + 'A') : ascii;
    }
    return text;
}

}  // namespace

Scale SmokeScale()
{
    Scale scale;
    scale.rounds = 2;
    scale.startUpRounds = 3;
    scale.slowRounds = 2;
    scale.pacingStarts = 8;
    scale.mediumList = 100;
    scale.largeList = 1000;
    scale.tickEntries = 40;
    scale.tickWindow = 10;
    scale.idleIntervalMs = 1000;
    scale.longLineBytes = 64 * 1024;
    scale.stormRounds = 1;
    // Longer than the slowest storm program takes to be ready, so that on a quiet machine the run
    // is paced as Zemko's own limit would pace it; where the processors are seldom quiet (an
    // emulated machine, where the smoke run took ten minutes with the minute's limit), each start
    // waits this long at most.
    scale.stormReadinessLimitMs = 5000;
    // A tenth of the work, so that the smoke run does not load every processor of a shared
    // machine for long; and every start of the other storms waits a little at most.
    for (unsigned& workMs : scale.contendingWorkMs) {
        workMs /= 10;
    }
    for (unsigned& workMs : scale.lateWorkMs) {
        workMs /= 10;
    }
    scale.otherStormsReadinessLimitMs = 2000;
    return scale;
}

std::string TargetEntry(const std::wstring& target)
{
    return Capitals(target);
}

std::string MissingEntry(std::size_t number)
{
    std::string name(40, '\0');
    name.resize(static_cast<std::size_t>(
        std::snprintf(name.data(), name.size(), "C:\\BENCH-MISSING\\PROGRAM%06zu.EXE", number)));
    return name;
}

std::vector<std::string> LoadingList(const std::wstring& target, std::size_t count)
{
    std::vector<std::string> lines{"/0", TargetEntry(target)};
    for (std::size_t i = 1; i < count; ++i) {
        lines.push_back(MissingEntry(i));
    }
    return lines;
}

std::vector<std::string> PacingList(const std::wstring& target, std::size_t count, unsigned intervalMs)
{
    std::vector<std::string> lines{"/" + std::to_string(intervalMs)};
    lines.insert(lines.end(), count, TargetEntry(target));
    return lines;
}

std::vector<std::string> TickList(const std::wstring& target, std::size_t entries, std::size_t window)
{
    std::vector<std::string> lines{"/0"};
    for (std::size_t i = 0; i < entries; ++i) {
        const bool timed = i == 0 || i == window || i == entries - 1 - window || i == entries - 1;
        lines.push_back(timed ? TargetEntry(target) : MissingEntry(i));
    }
    return lines;
}

std::vector<std::string> LongLineList(const std::wstring& target, std::size_t lineBytes)
{
    std::string line = "C:\\BENCH-MISSING\\";
    line.resize(lineBytes, 'X');
    return {"/0", TargetEntry(target), line};
}

std::vector<double> PacingOffsets(const RunResult& run, unsigned intervalMs)
{
    std::vector<double> offsets;
    for (std::size_t k = 0; k < run.startMs.size(); ++k) {
        offsets.push_back(run.startMs[k] - run.startMs[0] - static_cast<double>(k) * intervalMs);
    }
    return offsets;
}

double Spread(const std::vector<double>& offsets)
{
    const auto [least, most] = std::minmax_element(offsets.begin(), offsets.end());
    return *most - *least;
}

double PercentileDistance(const std::vector<double>& offsets, double percent)
{
    if (offsets.empty()) {
        return 0;
    }
    std::vector<double> distances;
    for (const double offset : offsets) {
        distances.push_back(std::abs(offset));
    }
    std::sort(distances.begin(), distances.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(distances.size())));
    return distances[std::clamp<std::size_t>(rank, 1, distances.size()) - 1];
}

double Drift(const std::vector<double>& offsets)
{
    const double n = static_cast<double>(offsets.size());
    const double meanK = (n - 1) / 2;
    const double meanOffset = std::accumulate(offsets.begin(), offsets.end(), 0.0) / n;
    double covariance = 0;
    double variance = 0;
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        covariance += (static_cast<double>(k) - meanK) * (offsets[k] - meanOffset);
        variance += (static_cast<double>(k) - meanK) * (static_cast<double>(k) - meanK);
    }
    return variance > 0 ? covariance / variance * (n - 1) : 0;
}

double EndOfRun(const RunResult& run, unsigned intervalMs)
{
    const double timerSetMs = run.startMs.front() - intervalMs;
    const double expectedMs = static_cast<double>(run.startMs.size() + 1) * intervalMs;
    return run.exitMs - timerSetMs - expectedMs;
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

namespace {

// The value a share of the way through sorted values, between the two nearest of them.
double Quantile(const std::vector<double>& sorted, double share)
{
    const double at = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

}  // namespace

PairedDifference PairedDifferences(const std::vector<double>& first, const std::vector<double>& second)
{
    std::vector<double> differences;
    for (std::size_t round = 0; round < std::min(first.size(), second.size()); ++round) {
        differences.push_back(first[round] - second[round]);
    }
    PairedDifference result;
    result.rounds = differences.size();
    if (differences.empty()) {
        return result;
    }
    std::sort(differences.begin(), differences.end());
    result.median = Quantile(differences, 0.5);
    result.lowerQuartile = Quantile(differences, 0.25);
    result.upperQuartile = Quantile(differences, 0.75);
    // The rank of the median among n rounds is binomial (n, 1/2): within 1.96 standard
    // deviations, sqrt(n) / 2 each, of n / 2 for 95 % of the time.
    const double n = static_cast<double>(differences.size());
    const double reach = 1.96 * std::sqrt(n) / 2;
    const auto least = static_cast<std::size_t>(std::max(1.0, std::floor(n / 2 - reach)));
    const auto most = static_cast<std::size_t>(std::min(n, std::ceil(n / 2 + 1 + reach)));
    result.medianLeast = differences[least - 1];
    result.medianMost = differences[most - 1];
    return result;
}

std::string AtMostVerdict(const PairedDifference& difference, double most)
{
    if (difference.rounds == 0) {
        return "not resolved";
    }
    if (difference.medianMost <= most) {
        return "yes";
    }
    return difference.medianLeast > most ? "no" : "not resolved";
}

std::vector<std::size_t> RoundOrder(std::size_t round, std::size_t programs)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < programs; ++i) {
        order.push_back((round + i) % programs);
    }
    return order;
}

const std::vector<unsigned>& StormReadinessMs()
{
    // Mixed, as a session's programs come: the slow ones are not all at the end of the list.
    static const std::vector<unsigned> readiness{1500, 100, 4000, 300, 2500, 700, 200, 1000};
    return readiness;
}

namespace {

// The sample whose time lies nearest to QuietWindowMs before sample `at`, at most half a
// sampling period short of it; none when the samples do not go back that far.
std::optional<std::size_t> WindowStart(const std::vector<ProcessorSample>& samples, std::size_t at)
{
    const double from = samples[at].atMs - QuietWindowMs + ProcessorSampleEveryMs / 2;
    std::optional<std::size_t> start;
    for (std::size_t i = 0; i < at && samples[i].atMs <= from; ++i) {
        start = i;
    }
    return start;
}

bool QuietAt(const std::vector<ProcessorSample>& samples, const std::vector<double>& busy, double atMs)
{
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < samples.size() && samples[i].atMs <= atMs; ++i) {
        last = i;
    }
    return last && busy[*last] >= 0 && busy[*last] <= QuietBusyShare;
}

bool AllReadyAt(const StormRun& run, double atMs)
{
    if (run.launcherReadyMs < 0 || run.launcherReadyMs > atMs) {
        return false;
    }
    return std::all_of(run.programs.begin(), run.programs.end(), [atMs](const StormProgram& program) {
        return program.startMs > atMs || (program.readyMs >= 0 && program.readyMs <= atMs);
    });
}

double LastStartMs(const StormRun& run)
{
    double last = 0;
    for (const StormProgram& program : run.programs) {
        last = std::max(last, program.startMs);
    }
    return last;
}

}  // namespace

std::vector<double> BusyShares(const std::vector<ProcessorSample>& samples)
{
    std::vector<double> shares;
    for (std::size_t at = 0; at < samples.size(); ++at) {
        const std::optional<std::size_t> start = WindowStart(samples, at);
        const double total = start ? samples[at].totalMs - samples[*start].totalMs : 0;
        if (!(total > 0)) {
            shares.push_back(-1);
            continue;
        }
        const double idle = samples[at].idleMs - samples[*start].idleMs;
        shares.push_back(std::clamp((total - idle) / total, 0.0, 1.0));
    }
    return shares;
}

double LastReadyMs(const StormRun& run)
{
    double last = -1;
    for (const StormProgram& program : run.programs) {
        if (program.readyMs < 0) {
            return -1;
        }
        last = std::max(last, program.readyMs);
    }
    return last;
}

std::size_t StartsDuringTheWorkBefore(const StormRun& run)
{
    std::size_t starts = 0;
    for (std::size_t next = 1; next < run.programs.size(); ++next) {
        const StormProgram& before = run.programs[next - 1];
        if (before.workUntilMs < 0 || run.programs[next].startMs < before.workUntilMs) {
            ++starts;
        }
    }
    return starts;
}

std::size_t MostStartingAtOnce(const StormRun& run)
{
    // A ready comes before a start at the same moment: the two programs did not overlap.
    std::vector<std::pair<double, int>> changes;
    for (const StormProgram& program : run.programs) {
        changes.emplace_back(program.startMs, +1);
        if (program.readyMs >= 0) {
            changes.emplace_back(program.readyMs, -1);
        }
    }
    std::sort(changes.begin(), changes.end());
    int starting = 0;
    int most = 0;
    for (const auto& [atMs, change] : changes) {
        starting += change;
        most = std::max(most, starting);
    }
    return static_cast<std::size_t>(most);
}

double LostWaitingMs(const StormRun& run)
{
    const double until = LastStartMs(run);
    std::vector<double> moments{0, until, run.launcherReadyMs};
    for (const StormProgram& program : run.programs) {
        moments.push_back(program.startMs);
        moments.push_back(program.readyMs);
    }
    for (const ProcessorSample& sample : run.processors) {
        moments.push_back(sample.atMs);
    }
    moments.erase(std::remove_if(moments.begin(), moments.end(),
                                 [until](double moment) { return moment < 0 || moment > until; }),
                  moments.end());
    std::sort(moments.begin(), moments.end());
    const std::vector<double> busy = BusyShares(run.processors);
    double lost = 0;
    for (std::size_t i = 1; i < moments.size(); ++i) {
        const double middle = (moments[i - 1] + moments[i]) / 2;
        if (AllReadyAt(run, middle) && QuietAt(run.processors, busy, middle)) {
            lost += moments[i] - moments[i - 1];
        }
    }
    return lost;
}

double QuietShare(const StormRun& run)
{
    const double until = LastReadyMs(run);
    const std::vector<double> busy = BusyShares(run.processors);
    double quiet = 0;
    for (std::size_t i = 0; i < run.processors.size(); ++i) {
        const double from = std::max(0.0, run.processors[i].atMs);
        const double to = i + 1 < run.processors.size() ? std::min(until, run.processors[i + 1].atMs) : until;
        if (to > from && busy[i] >= 0 && busy[i] <= QuietBusyShare) {
            quiet += to - from;
        }
    }
    return until > 0 ? quiet / until : 0;
}

double BusyShareBeforeStart(const StormRun& run)
{
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < run.processors.size() && run.processors[i].atMs <= 0; ++i) {
        last = i;
    }
    return last ? BusyShares(run.processors)[*last] : -1;
}

double LoadMs(const StormProgram& program)
{
    if (program.readyMs < 0) {
        return -1;
    }
    return program.readyMs - (program.programStartMs >= 0 ? program.programStartMs : program.startMs);
}

double FirstReadyMs(const StormRun& run)
{
    double first = -1;
    for (const StormProgram& program : run.programs) {
        if (program.readyMs >= 0 && (first < 0 || program.readyMs < first)) {
            first = program.readyMs;
        }
    }
    return first;
}

std::size_t StartsAtTheLongestWait(const StormRun& run, double longestWaitMs)
{
    std::vector<double> starts;
    for (const StormProgram& program : run.programs) {
        starts.push_back(program.startMs);
    }
    std::sort(starts.begin(), starts.end());
    std::size_t atTheLimit = 0;
    double before = 0;
    for (const double start : starts) {
        if (start - before >= longestWaitMs - LongestWaitEarlyMs) {
            ++atTheLimit;
        }
        before = start;
    }
    return atTheLimit;
}

std::optional<double> NextStartAfterReadyMs(const StormRun& run, std::size_t index)
{
    const StormProgram& program = run.programs.at(index);
    if (program.readyMs < 0) {
        return std::nullopt;
    }
    std::optional<double> next;
    for (const StormProgram& other : run.programs) {
        if (other.startMs > program.startMs && (!next || other.startMs < *next)) {
            next = other.startMs;
        }
    }
    if (!next) {
        return std::nullopt;
    }
    return *next - program.readyMs;
}

}  // namespace zemko_bench
