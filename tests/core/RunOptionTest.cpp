#include "core/RunOption.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The options of one run, each the text after its "/", in their order.
struct PaceCase {
    std::vector<std::string> options;
    std::uint32_t intervalMs;
    bool byReadiness;
    std::uint32_t readinessLimitMs;
};

TRunPace PaceOf(const std::vector<std::string>& options)
{
    TRunPace pace;
    for (const std::string& option : options) {
        pace.Apply(option);
    }
    return pace;
}

std::string Joined(const std::vector<std::string>& options)
{
    std::string text;
    for (const std::string& option : options) {
        text += " /" + option;
    }
    return text;
}

TEST(RunPace, ReadinessAndIntervalOptionsApplyToTheWholeRunWhereverTheyStand)
{
    const PaceCase cases[] = {
        {{}, 1000, false, 60000},
        {{"500"}, 500, false, 60000},
        {{"IDLE"}, 1000, true, 60000},
        {{"idle"}, 1000, true, 60000},
        {{"Idle:250"}, 1000, true, 250},
        {{"IDLE:0"}, 1000, true, 0},
        {{"IDLE:$7530"}, 1000, true, 30000},
        {{"IDLE:x7530"}, 1000, true, 30000},
        {{"IDLE: 42"}, 1000, true, 42},
        {{"IDLE:-1"}, 1000, true, 0xFFFFFFFFu},
        {{"IDLE", "0"}, 0, true, 60000},
        {{"3000", "IDLE"}, 3000, true, 60000},
        {{"500", "IDLE:2000", "300"}, 300, true, 2000},
        {{"IDLE:2000", "IDLE"}, 1000, true, 60000},
        {{"IDLE", "IDLE:5000"}, 1000, true, 5000},
        {{"-1", "IDLE"}, 0xFFFFFFFFu, true, 60000},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(Joined(c.options));
        const TRunPace pace = PaceOf(c.options);
        EXPECT_EQ(pace.IntervalMs, c.intervalMs);
        EXPECT_EQ(pace.ByReadiness, c.byReadiness);
        EXPECT_EQ(pace.ReadinessLimitMs, c.readinessLimitMs);
    }
}

// Anything after "IDLE" but nothing or ":" and a number is no option at all, and the message
// quotes the text after the "/" as the interval's does.
TEST(RunPace, AnyOtherTextAfterIdleIsTheIntervalsConversionFailure)
{
    const std::string texts[] = {
        "IDLE:", "IDLE:abc", "IDLEX", "IDLE 500", "IDLE:500 ", "IDLE:-$10", "IDLE::5",
        "IDLE:2147483648", "IDEL", " IDLE", "IDL", "idle:", "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE("/" + text);
        TRunPace pace;
        pace.Apply("700");
        try {
            pace.Apply(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), "'" + text + "' n'est pas une valeur entière correcte");
        }
        EXPECT_EQ(pace.IntervalMs, 700u);
        EXPECT_FALSE(pace.ByReadiness);
    }
}

}  // namespace
