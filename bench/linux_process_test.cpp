// Reading a launcher's CPU time as Linux counts it: a wrong field here would read as Zemko's.
#include "linux_process.h"

#include <gtest/gtest.h>

namespace zemko_bench {
namespace {

TEST(LinuxStat, TheTimesAreTheFourteenthAndFifteenthFieldsWhateverTheName)
{
    struct StatCase {
        const char* line;
        const char* name;
        double cpuMs;
    };
    const StatCase cases[] = {
        {"10183 (Zemko64.exe) S 1 10183 10183 0 -1 4194560 9811 0 0 0 8 10 0 0 20 0 9 0 2750929 0", "Zemko64.exe",
         180},
        // A name holds blanks and brackets of its own: the fields start after the last ')'.
        {"77 (a) (b c) R 1 77 77 0 -1 64 0 0 0 0 123 4 5 6 20 0 1 0 1 0", "a) (b c", 1270},
    };
    for (const StatCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(StatName(c.line), c.name);
        EXPECT_EQ(StatCpuMs(c.line), c.cpuMs);
    }
}

TEST(LinuxStat, ALineThatIsNoneGivesNoTime)
{
    for (const char* line : {"", "12 (cut short) S 1 2 3", "no name at all 1 2 3 4 5 6 7 8 9 10 11 12 13"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(StatCpuMs(line), std::nullopt);
    }
    EXPECT_EQ(StatName("no name"), std::nullopt);
}

}  // namespace
}  // namespace zemko_bench
