// Entries that are no program: shortcuts, documents and scripts open the way a double click in
// Explorer opens them, what the shell cannot open is listed with the shell's error, and programs
// are still started by Zemko itself.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/paths.h"
#include "driver/shell_files.h"
#include "driver/text.h"
#include "driver/zemko_windows.h"
#include "shell_answer.h"
#include "time_bound.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

using zemko_test::ShellOpenError;

using ShellOpenTest = ZemkoTest;

constexpr DWORD kProbeStartMs = 5000;

// Why every run below pauses a whole second (/1000): the list goes with the window, so the last
// line has to be read during the last pause; the timer keeps its own beat while the shell works,
// and a pause not much longer than the shell takes, or than the watcher takes to look on a busy
// machine, would close the window before the line could be read.

// The shortcut lives in one folder and names another as its working folder: only the shortcut's
// own folder, not the entry's, may reach the program, and its arguments arrive exactly as stored.
TEST_F(ShellOpenTest, ShortcutStartsItsTargetWithItsOwnArgumentsAndFolder)
{
    AddProbe(L"bin\\probe.exe");
    AddFolder(L"links");
    AddFolder(L"work place");
    const std::wstring arguments = L"first \"two words\" \"say \\\"hi\\\"\" last";
    WriteShortcut(PathOf(L"links\\tools.lnk"),
        Shortcut{PathOf(L"bin\\probe.exe"), arguments, PathOf(L"work place")});
    const RunRecord record = Launch(L"links\\tools.lnk /1000").WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {L"LINKS\\TOOLS.LNK"}));
    ASSERT_TRUE(WaitForProbeStarts(1, kProbeStartMs));
    const std::vector<ProbeStart> starts = ProbeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].commandLine, Quoted(PathOf(L"bin\\probe.exe")) + L" " + arguments);
    EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[0].folder, PathOf(L"work place")))
        << ToUtf8(starts[0].folder);
}

// A blank in the document's name: the program gets the whole path as one argument, and the
// document's folder as its working folder.
TEST_F(ShellOpenTest, DocumentOpensInTheProgramRegisteredForItsType)
{
    AddProbe(L"viewer\\probe.exe");
    AddFile(L"docs\\my notes.zemkodoc", "Notes.\r\n");
    const RegisteredFileType documentType(
        L".zemkodoc", Quoted(PathOf(L"viewer\\probe.exe")) + L" \"%1\"");
    const RunRecord record = Launch(L"\"docs\\my notes.zemkodoc\" /1000").WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {L"DOCS\\MY NOTES.ZEMKODOC"}));
    ASSERT_TRUE(WaitForProbeStarts(1, kProbeStartMs));
    const std::vector<ProbeStart> starts = ProbeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].commandLine,
        Quoted(PathOf(L"viewer\\probe.exe")) + L" " + Quoted(PathOf(L"DOCS\\MY NOTES.ZEMKODOC")));
    EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[0].folder, PathOf(L"docs")))
        << ToUtf8(starts[0].folder);
}

// The system runs scripts itself; what matters is that the script runs, from its own folder,
// and that the program it starts sees that folder.
TEST_F(ShellOpenTest, ScriptRunsFromItsOwnFolder)
{
    AddProbe(L"bin\\probe.exe");
    AddFile(L"jobs\\backup.cmd", ToUtf8(L"@" + Quoted(PathOf(L"bin\\probe.exe")) + L"\r\n"));
    const RunRecord record = Launch(L"jobs\\backup.cmd /1000").WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {L"JOBS\\BACKUP.CMD"}));
    ASSERT_TRUE(WaitForProbeStarts(1, kProbeStartMs));
    const std::vector<ProbeStart> starts = ProbeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].commandLine, Quoted(PathOf(L"bin\\probe.exe")));
    EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[0].folder, PathOf(L"jobs")))
        << ToUtf8(starts[0].folder);
}

// A made-up extension and no extension at all: each is listed with the code the shell gives on
// this system, and the next entry comes one pause later, as after any other entry.
TEST_F(ShellOpenTest, FileWithNoAssociationIsListedWithTheShellErrorAndThePaceHolds)
{
    constexpr std::int64_t kInterval = 400;
    AddProbe(L"probe.exe");
    AddFile(L"data.zemkonone", "Data.\r\n");
    AddFile(L"README", "Read me.\r\n");
    const DWORD madeUpTypeError = ShellOpenError(PathOf(L"DATA.ZEMKONONE"));
    const DWORD noExtensionError = ShellOpenError(PathOf(L"README"));
    ASSERT_NE(madeUpTypeError, 0u) << "the shell opened a file of no known type";
    ASSERT_NE(noExtensionError, 0u) << "the shell opened a file without extension";
    const RunRecord record =
        Launch(L"data.zemkonone readme probe.exe /400").WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record,
        {StartFailedLine(L"DATA.ZEMKONONE", madeUpTypeError),
            StartFailedLine(L"README", noExtensionError), L"PROBE.EXE"}));
    EXPECT_TRUE(record.messageBoxes.empty());
    for (size_t k = 1; k < record.lines.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "line " << k + 1);
        const std::int64_t gap = record.lines[k].addedAtMs - record.lines[k - 1].addedAtMs;
        EXPECT_TIME_GE(gap, kInterval * 6 / 10);
        EXPECT_TIME_LE(gap, kInterval * 14 / 10);
    }
    ASSERT_TRUE(WaitForProbeStarts(1, kProbeStartMs));
    EXPECT_EQ(ProbeStarts().size(), 1u);
}

// Without SEE_MASK_FLAG_NO_UI the shell would ask the user about the lost target and hold the
// sequence until answered; Zemko's own windows are the only ones the run may show.
TEST_F(ShellOpenTest, ShortcutWhoseTargetIsGoneFailsWithoutADialog)
{
    AddProbe(L"probe.exe");
    AddProbe(L"old\\probe.exe");
    WriteShortcut(
        PathOf(L"old tool.lnk"), Shortcut{PathOf(L"old\\probe.exe"), L"", PathOf(L"old")});
    ASSERT_TRUE(DeleteFileW(PathOf(L"old\\probe.exe").c_str()));
    const DWORD error = ShellOpenError(PathOf(L"OLD TOOL.LNK"));
    ASSERT_NE(error, 0u) << "the shell opened a shortcut whose target is gone";
    const RunRecord record = Launch(L"\"old tool.lnk\" probe.exe /400").WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {StartFailedLine(L"OLD TOOL.LNK", error), L"PROBE.EXE"}));
    EXPECT_TRUE(record.messageBoxes.empty());
    for (const std::wstring& windowClass : record.windowClasses) {
        EXPECT_TRUE(windowClass == kMainWindowClass || windowClass == kApplicationWindowClass)
            << "a window of class " << ToUtf8(windowClass) << " was shown";
    }
    ASSERT_TRUE(WaitForProbeStarts(1, kProbeStartMs));
    EXPECT_EQ(ProbeStarts().size(), 1u);
}

// A program never reaches the shell: Zemko itself starts it, with the quoted entry as its
// whole command line.
TEST_F(ShellOpenTest, ProgramEntryIsStartedByZemkoItself)
{
    AddProbe(L"bin\\probe.exe");
    ZemkoRun& run = Launch(L"bin\\probe.exe /1000");
    const RunRecord record = run.WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {L"BIN\\PROBE.EXE"}));
    ASSERT_TRUE(WaitForProbeStarts(1, kProbeStartMs));
    const std::vector<ProbeStart> starts = ProbeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].parentId, run.Process().Id());
    EXPECT_EQ(starts[0].commandLine, Quoted(PathOf(L"BIN\\PROBE.EXE")));
}

}  // namespace
}  // namespace zemko_e2e
