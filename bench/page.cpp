/*
 * Turns pairs of medians into the rows of a Markdown table and judges each against a goal. Row
 * works out the difference and the verdict, and AddRow joins the cells, keeps the line and prints
 * it. A dash stands wherever there is no number or no goal to show.
 */
#include "page.h"

#include <cmath>
#include <cstdio>

namespace zemko_bench {

namespace {

std::string RatioText(const Medians& figure)
{
    // Written as a negation so that NaN, which fails every comparison, gets the dash too, as does
    // a zero divisor.
    if (!(figure.zemko > 0 && figure.reference > 0)) {
        return "-";
    }
    return "x" + Fixed(figure.zemko / figure.reference, 2);
}

std::string MetText(const Goal& goal, const Medians& figure)
{
    if (!goal.met) {
        return "-";
    }
    return goal.met(figure) ? "yes" : "no";
}

}  // namespace

Goal Reported()
{
    return {"-", {}};
}

Goal AtMost(double most, const std::string& text)
{
    // The limit is captured by value because the goal outlives this call.
    return {text, [most](const Medians& figure) { return figure.zemko <= most; }};
}

std::string Grouped(std::size_t number)
{
    std::string digits = std::to_string(number);
    // Working from the right keeps the positions still to come valid: 1234567 gets its commas at
    // 4, then 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string Fixed(double value, int decimals)
{
    if (std::isnan(value)) {
        return "-";
    }
    std::string text(32, '\0');
    text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.*f", decimals, value)));
    return text;
}

void Page::Row(const std::string& figure, const Medians& values, int decimals, const Goal& goal)
{
    // Subtracted before rounding, so at one decimal 1.26 and 1.14 show as 1.3 and 1.1 but differ
    // by 0.1.
    AddRow(figure, values, Fixed(values.zemko - values.reference, decimals), decimals, goal.text,
           MetText(goal, values));
}

void Page::AddRow(const std::string& figure, const Medians& values, const std::string& difference, int decimals,
                  const std::string& goal, const std::string& met)
{
    rows_.push_back("| " + figure + " | " + Fixed(values.zemko, decimals) + " | " +
                    Fixed(values.reference, decimals) + " | " + RatioText(values) + " | " + difference + " | " +
                    goal + " | " + met + " |");
    std::printf("%s\n", rows_.back().c_str());
    std::fflush(stdout);
}

std::string& Page::DataFile(const std::string& name)
{
    for (auto& [file, text] : dataFiles_) {
        if (file == name) {
            return text;
        }
    }
    return dataFiles_.emplace_back(name, "").second;
}

}  // namespace zemko_bench
