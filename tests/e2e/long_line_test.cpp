// Screen readers and automation tools read the list from another process with the Unicode
// calls, while the run goes on. However long a line is, that must neither garble it nor bring
// the program down.
#include <string>
#include <vector>

#include "driver/remote_window.h"
#include "emulation.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

using LongLineTest = ZemkoTest;

struct LongLineCase {
    const char* name;
    size_t length;
    int runs;
};

// Reads the whole list from outside in UTF-16 again and again, as such a reader does, until the
// program ends (or a limit that only catches a hang is over); true when one of the reads held
// `expected` as its first line.
bool ReadUntilExit(const ZemkoRun& run, const std::wstring& expected, DWORD timeoutMs)
{
    bool seen = false;
    const ULONGLONG giveUpAt = GetTickCount64() + zemko_test::HangTimeout(timeoutMs);
    while (run.Process().IsRunning() && GetTickCount64() < giveUpAt) {
        const HWND list = run.ListBox();
        const std::vector<std::wstring> items =
            list ? ListBoxItems(list).value_or(std::vector<std::wstring>{})
                 : std::vector<std::wstring>{};
        seen = seen || (!items.empty() && items.front() == expected);
    }
    return seen;
}

TEST_F(LongLineTest, AVeryLongLineReadFromOutsideWhileTheRunGoesOn)
{
    const LongLineCase cases[] = {
        {"1,000 bytes", 1000, 1},
        {"4 KB", 4 * 1024, 1},
        {"32 KB", 32 * 1024, 2},
        {"256 KB", 256 * 1024, 3},
        {"1 MB", 1024 * 1024, 5},
    };
    for (const LongLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig("/150\r\n" + std::string(c.length, 'n') + "\r\nb\r\nc\r\nd\r\n");
        const std::wstring expected = NonExistsLine(std::wstring(c.length, L'N'));
        for (int run = 1; run <= c.runs; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            ZemkoRun& zemko = Launch();
            ASSERT_NE(zemko.WaitForMainWindow(kAppearMs), nullptr);
            EXPECT_TRUE(ReadUntilExit(zemko, expected, 20000)) << "the long line was never read whole";
            ASSERT_TRUE(zemko.Process().WaitForExit(kEndMs));
            EXPECT_EQ(zemko.Process().ExitCode(), std::optional<DWORD>(0));
        }
    }
}

}  // namespace
}  // namespace zemko_e2e
