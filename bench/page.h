// The bench's page: the table's rows, each printed as it is added, and the plots' data, each
// file's text under its name; and how its figures and goals are written.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zemko_bench {

// A figure's median over its rounds for each launcher; None where the reference has no such
// figure (what only Zemko does: its own inside, the shell).
struct Medians {
    double zemko;
    double reference;
};

inline constexpr double None = std::numeric_limits<double>::quiet_NaN();

// What a figure is held to: the goal in words, and the test of its medians; a figure without a
// test is reported, not held to anything.
struct Goal {
    std::string text;
    std::function<bool(const Medians&)> met;
};

Goal Reported();
// Zemko's figure at most `most`; `text` says so.
Goal AtMost(double most, const std::string& text);

// 100000 as "100,000".
std::string Grouped(std::size_t number);
// The value with that many decimals; "-" for None.
std::string Fixed(double value, int decimals);

class Page {
public:
    // A row of both medians, their difference and ratio, the goal and whether they meet it.
    void Row(const std::string& figure, const Medians& values, int decimals, const Goal& goal);
    // A row whose difference and verdict are written already.
    void AddRow(const std::string& figure, const Medians& values, const std::string& difference, int decimals,
                const std::string& goal, const std::string& met);
    // The text of the plot data file `name`, empty until something is added to it.
    std::string& DataFile(const std::string& name);

    const std::vector<std::string>& Rows() const { return rows_; }
    // Each file's name in the output folder and its text, in the order they were begun.
    const std::vector<std::pair<std::string, std::string>>& DataFiles() const { return dataFiles_; }

private:
    std::vector<std::string> rows_;
    std::vector<std::pair<std::string, std::string>> dataFiles_;
};

}  // namespace zemko_bench
