#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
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
    scale.slowRounds = 2;
    scale.pacingStarts = 8;
    scale.mediumList = 100;
    scale.largeList = 1000;
    scale.tickEntries = 40;
    scale.tickWindow = 10;
    scale.idleIntervalMs = 1000;
    scale.longLineBytes = 64 * 1024;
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

}  // namespace zemko_bench
