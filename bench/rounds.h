// What the bench's groups of figures do with their rounds: say how far they are, make each run
// in a folder of its own, and read a figure over the rounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zemko_bench {

// Prints "  what: round N of M".
void Progress(const char* what, std::size_t round, std::size_t rounds);

// The runs' folders in the scratch folder, run0 and run1 by turns, over every group of a bench
// run.
class RunFolders {
public:
    explicit RunFolders(std::wstring scratch) : scratch_(std::move(scratch)) {}

    std::wstring Next() { return scratch_ + L"\\run" + std::to_wstring(++runs_ % 2); }

private:
    std::wstring scratch_;
    std::size_t runs_ = 0;
};

// The figure of each run, in the order of the rounds.
template <typename Run, typename Figure>
std::vector<double> FiguresOf(const std::vector<Run>& runs, const Figure& figure)
{
    std::vector<double> values;
    for (const Run& run : runs) {
        values.push_back(figure(run));
    }
    return values;
}

// The run in the middle of the rounds by `key`, the later of the two middle ones in an even
// count: the run a plot shows for them all. The rounds are not empty.
template <typename Run, typename Key>
const Run& MiddleRun(const std::vector<Run>& runs, const Key& key)
{
    std::vector<const Run*> ordered;
    for (const Run& run : runs) {
        ordered.push_back(&run);
    }
    std::sort(ordered.begin(), ordered.end(), [&](const Run* a, const Run* b) { return key(*a) < key(*b); });
    return *ordered[ordered.size() / 2];
}

}  // namespace zemko_bench
