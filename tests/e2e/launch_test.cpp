// What each tick does with its entry: where the program is started, how it is named, what the
// list says when there is nothing to start or the start fails, and when the starts come.
#include <string>
#include <vector>

#include "driver/paths.h"
#include "driver/shell_files.h"
#include "driver/text.h"
#include "time_bound.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

using LaunchTest = ZemkoTest;

std::wstring WithoutTrailingBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() == L'\\') {
        folder.pop_back();
    }
    return folder;
}

// Absolute entries, from the command line and from Zemko.CFG. "with.exe" waits beside "with
// blank\": a start that let the blank split the path would run it instead.
TEST_F(LaunchTest, StartsAbsoluteEntriesInTheirFolderWithTheirQuotedPath)
{
    AddProbe(L"a\\probe.exe");
    AddProbe(L"with blank\\probe.exe");
    AddProbe(L"with.exe");
    const std::vector<std::wstring> entries = {
        PathOf(L"a\\probe.exe"), PathOf(L"with blank\\probe.exe")};
    WriteConfig(ToUtf8(L"/150\r\n" + entries[0] + L"\r\n" + entries[1] + L"\r\n"));
    const std::wstring arguments = Quoted(entries[0]) + L" " + Quoted(entries[1]) + L" /150";
    for (const bool fromConfig : {false, true}) {
        SCOPED_TRACE(fromConfig ? "from Zemko.CFG" : "from the command line");
        ClearProbeLog();
        const RunRecord record = Launch(fromConfig ? L"" : arguments).WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, {AsciiUpper(entries[0]), AsciiUpper(entries[1])}));
        ASSERT_TRUE(WaitForProbeStarts(2, 5000));
        const std::vector<ProbeStart> starts = ProbeStarts();
        ASSERT_EQ(starts.size(), 2u);
        for (size_t i = 0; i < starts.size(); ++i) {
            SCOPED_TRACE(ToUtf8(entries[i]));
            EXPECT_EQ(starts[i].commandLine, Quoted(AsciiUpper(entries[i])));
            const std::wstring folder = FolderOf(entries[i]);
            EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[i].folder, folder))
                << ToUtf8(starts[i].folder);
            EXPECT_TRUE(EqualsIgnoringAsciiCase(FileNameOf(starts[i].program), L"probe.exe"))
                << ToUtf8(starts[i].program);
        }
    }
}

// Relative entries are found from the launcher's working directory, which each start leaves as
// it was: the second and third entries are only found if the first did not move it.
TEST_F(LaunchTest, ResolvesRelativeEntriesAgainstTheWorkingDirectoryEveryTime)
{
    AddProbe(L"a\\probe.exe");
    AddProbe(L"b\\probe.exe");
    AddProbe(L"probe.exe");
    const RunRecord record =
        Launch(L"a\\probe.exe b\\probe.exe probe.exe /150").WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {L"A\\PROBE.EXE", L"B\\PROBE.EXE", L"PROBE.EXE"}));
    ASSERT_TRUE(WaitForProbeStarts(3, 5000));
    const std::vector<ProbeStart> starts = ProbeStarts();
    ASSERT_EQ(starts.size(), 3u);
    const std::wstring folders[] = {
        PathOf(L"a"), PathOf(L"b"), WithoutTrailingBackslash(Scratch().Path())};
    const std::wstring paths[] = {
        PathOf(L"A\\PROBE.EXE"), PathOf(L"B\\PROBE.EXE"), PathOf(L"PROBE.EXE")};
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(ToUtf8(paths[i]));
        EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[i].folder, folders[i]))
            << ToUtf8(starts[i].folder);
        EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[i].commandLine, Quoted(paths[i])))
            << ToUtf8(starts[i].commandLine);
    }
}

// Folders, wildcards and missing files are reported and skipped; the sequence goes on to the
// probe at the end.
TEST_F(LaunchTest, ReportsEntriesThatAreNoFileAndGoesOn)
{
    AddProbe(L"a\\probe.exe");
    const RunRecord record =
        Launch(L"a a\\ a\\*.exe a\\probe.ex? missing.exe a\\missing.exe a\\probe.exe /100")
            .WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record,
        {NonExistsLine(L"A"), NonExistsLine(L"A\\"), NonExistsLine(L"A\\*.EXE"),
            NonExistsLine(L"A\\PROBE.EX?"), NonExistsLine(L"MISSING.EXE"),
            NonExistsLine(L"A\\MISSING.EXE"), L"A\\PROBE.EXE"}));
    ASSERT_TRUE(WaitForProbeStarts(1, 5000));
    EXPECT_EQ(ProbeStarts().size(), 1u);
}

// Program files that hold no program: the shell, which gets them next, cannot run them
// either, and the list carries the system's error (193, not a valid application); the relative
// probe after them is still found. Documents and shortcuts are in shell_open_test.cpp.
TEST_F(LaunchTest, ReportsFilesThatCannotBeStartedWithTheSystemError)
{
    AddProbe(L"a\\probe.exe");
    AddFile(L"notes.exe", "Plain text, renamed.\r\n");
    AddFile(L"b\\empty.exe", "");
    const RunRecord record =
        Launch(L"notes.exe b\\empty.exe a\\probe.exe /150").WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record,
        {StartFailedLine(L"NOTES.EXE", ERROR_BAD_EXE_FORMAT),
            StartFailedLine(L"B\\EMPTY.EXE", ERROR_BAD_EXE_FORMAT), L"A\\PROBE.EXE"}));
    ASSERT_TRUE(WaitForProbeStarts(1, 5000));
    EXPECT_EQ(ProbeStarts().size(), 1u);
}

// A folder path of about `length` characters below the scratch folder, in parts of a length
// that real folders have.
std::wstring DeepFolder(size_t length)
{
    std::wstring folder;
    for (int part = 1; folder.size() < length; ++part) {
        folder += (folder.empty() ? L"" : L"\\") + std::wstring(L"a folder deep down, part ") +
                  std::to_wstring(part);
    }
    return folder;
}

// Deep project trees and synced drives hold paths longer than MAX_PATH: such a program is found,
// started from its own folder with its whole path as its command line, and listed whole.
TEST_F(LaunchTest, StartsAProgramInAFolderLongerThanMaxPath)
{
    const std::wstring folder = PathOf(DeepFolder(300 - Scratch().Path().size()));
    const std::wstring entry = folder + L"\\probe.exe";
    ASSERT_GE(folder.size(), 300u);
    AddProbe(entry.substr(Scratch().Path().size()));
    for (const ItemSource source : {ItemSource::CommandLine, ItemSource::ConfigFile}) {
        SCOPED_TRACE(source == ItemSource::CommandLine ? "from the command line" : "from Zemko.CFG");
        ClearProbeLog();
        const std::string items = source == ItemSource::CommandLine
                                      ? ToUtf8(Quoted(entry)) + " /150"
                                      : "/150\r\n" + ToUtf8(entry) + "\r\n";
        const RunRecord record = LaunchWithItems(source, items).WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, {AsciiUpper(entry)}));
        ASSERT_TRUE(WaitForProbeStarts(1, 5000));
        const std::vector<ProbeStart> starts = ProbeStarts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].commandLine, Quoted(AsciiUpper(entry)));
        // A working folder this deep reaches the program by its short name.
        EXPECT_TRUE(EqualsIgnoringAsciiCase(LongNameOf(starts[0].folder), folder))
            << ToUtf8(starts[0].folder);
    }
}

// Deeper still, where not even the folder's short name fits in MAX_PATH, no program can be given
// that folder: the entry is listed with the system's code (206, the name is too long) and the
// next one follows. A shortcut deep down goes to the shell, whose answer, a start or a code, is
// listed; under Wine the shell cannot work from so deep a current folder and answers a code.
TEST_F(LaunchTest, ReportsAFolderTooDeepForAStartAndGoesOn)
{
    const std::wstring deep = DeepFolder(1200);
    const std::wstring shortcutFolder = L"links\\" + DeepFolder(300);
    AddProbe(deep + L"\\probe.exe");
    AddProbe(L"probe.exe");
    AddFolder(shortcutFolder);
    const std::wstring entry = PathOf(deep + L"\\probe.exe");
    const std::wstring shortcut = PathOf(shortcutFolder + L"\\tools.lnk");
    WriteShortcut(shortcut, Shortcut{PathOf(L"probe.exe"), L"", Scratch().Path()});
    const RunRecord record =
        Launch(Quoted(entry) + L" " + Quoted(shortcut) + L" probe.exe /300").WatchUntilExit(kEndMs);
    ASSERT_TRUE(record.exited) << RunSummary(record);
    EXPECT_EQ(record.exitCode, 0u);
    const std::vector<std::wstring> lines = record.Texts();
    ASSERT_EQ(lines.size(), 3u) << RunSummary(record);
    EXPECT_EQ(lines[0], StartFailedLine(AsciiUpper(entry), ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(lines[1].rfind(AsciiUpper(shortcut), 0), 0u) << ToUtf8(lines[1]);
    EXPECT_EQ(lines[2], L"PROBE.EXE");
    const size_t opened = lines[1] == AsciiUpper(shortcut) ? 1 : 0;
    ASSERT_TRUE(WaitForProbeStarts(1 + opened, 5000));
    EXPECT_EQ(ProbeStarts().size(), 1 + opened);
}

// With n entries at interval I the k-th start comes about k*I after start-up and the end about
// (n+1)*I. Gaps between starts are compared rather than absolute times: Wine takes its time to
// start a process, but about the same time each time.
TEST_F(LaunchTest, PacesTheStartsByTheInterval)
{
    constexpr std::int64_t kInterval = 400;
    AddProbe(L"probe.exe");
    ZemkoRun& run = Launch(L"probe.exe probe.exe probe.exe /400");
    ASSERT_TRUE(run.Process().WaitForExit(kEndMs));
    EXPECT_EQ(run.Process().ExitCode(), 0u);
    ASSERT_TRUE(WaitForProbeStarts(3, 5000));
    const std::vector<ProbeStart> starts = ProbeStarts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_TIME_GE(starts[0].atMs - run.Process().CreatedAtMs(), kInterval - 50);
    EXPECT_TIME_LE(starts[0].atMs - run.Process().CreatedAtMs(), kInterval + 2000);
    for (size_t k = 1; k < starts.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "start " << k + 1);
        const std::int64_t gap = starts[k].atMs - starts[k - 1].atMs;
        EXPECT_TIME_GE(gap, kInterval * 6 / 10);
        EXPECT_TIME_LE(gap, kInterval * 14 / 10);
    }
    const std::int64_t lastToExit = *run.Process().ExitedAtMs() - starts[2].atMs;
    EXPECT_TIME_GE(lastToExit, kInterval / 3);
    EXPECT_TIME_LE(lastToExit, kInterval * 14 / 10);
    EXPECT_TIME_GE(*run.Process().ExitedAtMs() - run.Process().CreatedAtMs(), 4 * kInterval - 50);
}

}  // namespace
}  // namespace zemko_e2e
