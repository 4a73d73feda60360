// Zemko.CFG in the working directory, read when there are no arguments: one item a line.
#include <string>
#include <vector>

#include "driver/text.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

using ConfigFileTest = ZemkoTest;

struct ConfigCase {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
};

// `count` entries named E1, E2... 50 ms apart.
ConfigCase ManyEntries(int count)
{
    ConfigCase many{"many entries", "/50\r\n", {}};
    for (int i = 1; i <= count; ++i) {
        many.bytes += "e" + std::to_string(i) + "\r\n";
        many.lines.push_back(NonExistsLine(L"E" + std::to_wstring(i)));
    }
    return many;
}

// Lines are cut at CR, LF and CR LF alike, empty ones dropped, the others kept as written (the
// blanks too) and upper-cased only when their turn comes.
TEST_F(ConfigFileTest, SplitsLinesAtEveryKindOfLineEndAndKeepsThemAsWritten)
{
    const ConfigCase cases[] = {
        {"CR LF", "/100\r\none\r\ntwo\r\n", {NonExistsLine(L"ONE"), NonExistsLine(L"TWO")}},
        {"lone CR, no final end", "/100\rone\rtwo", {NonExistsLine(L"ONE"), NonExistsLine(L"TWO")}},
        {"LF", "/100\none\ntwo\n", {NonExistsLine(L"ONE"), NonExistsLine(L"TWO")}},
        {"mixed", "/100\r\none\rtwo\nthree",
            {NonExistsLine(L"ONE"), NonExistsLine(L"TWO"), NonExistsLine(L"THREE")}},
        {"LF CR is two ends", "/100\n\rone\n\rtwo", {NonExistsLine(L"ONE"), NonExistsLine(L"TWO")}},
        {"empty lines", "\r\n\r\n/100\r\n\r\n\r\none\n\n\r\rtwo\r\n\r\n",
            {NonExistsLine(L"ONE"), NonExistsLine(L"TWO")}},
        {"blanks kept", "/100\r\n lead\r\ntrail \r\n\ttab\r\n \r\n",
            {NonExistsLine(L" LEAD"), NonExistsLine(L"TRAIL "), NonExistsLine(L"\tTAB"),
                NonExistsLine(L" ")}},
        {"quotes kept", "/100\r\n\"quoted name\"\r\n", {NonExistsLine(L"\"QUOTED NAME\"")}},
        {"BOM before an option", "\xEF\xBB\xBF/100\r\none", {NonExistsLine(L"ONE")}},
        {"BOM before an entry", "\xEF\xBB\xBFone\r\n/100", {NonExistsLine(L"ONE")}},
        // Not UTF-8, so read in the system's code page, Windows-1252 here.
        {"BOM cut short", "\xEF\xBBone\r\n/100", {NonExistsLine(L"\u00EF\u00BBONE")}},
        // Well-formed UTF-8, in which a mark past the start is a character of the line.
        {"BOM after the start", "/100\r\none\r\n\xEF\xBB\xBFtwo",
            {NonExistsLine(L"ONE"), NonExistsLine(L"\uFEFFTWO")}},
        {"a long line", "/100\r\n" + std::string(600, 'n'),
            {NonExistsLine(std::wstring(600, L'N'))}},
        ManyEntries(30),
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig(c.bytes);
        const RunRecord record = Launch().WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, c.lines));
        EXPECT_TRUE(record.messageBoxes.empty());
    }
}

// An entry from the file starts like one from the command line, blanks needing no quotes.
TEST_F(ConfigFileTest, StartsTheEntriesItLists)
{
    AddProbe(L"a\\probe.exe");
    AddProbe(L"with blank\\probe.exe");
    WriteConfig("/150\r\na\\probe.exe\r\nwith blank\\probe.exe\r\n");
    const RunRecord record = Launch().WatchUntilExit(kEndMs);
    ASSERT_TRUE(EndedListing(record, {L"A\\PROBE.EXE", L"WITH BLANK\\PROBE.EXE"}));
    ASSERT_TRUE(WaitForProbeStarts(2, 5000));
    const std::vector<ProbeStart> starts = ProbeStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[0].folder, PathOf(L"a")))
        << ToUtf8(starts[0].folder);
    EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[1].folder, PathOf(L"with blank")))
        << ToUtf8(starts[1].folder);
}

// Any argument, an option alone too, makes Zemko leave the file unread, even one it could not
// read without an error.
TEST_F(ConfigFileTest, IsIgnoredWhenThereIsAnyArgument)
{
    WriteConfig("/abc\r\nfromfile\r\n");
    {
        SCOPED_TRACE("an entry argument");
        const RunRecord record = Launch(L"fromargs /100").WatchUntilExit(kEndMs);
        ASSERT_TRUE(EndedListing(record, {NonExistsLine(L"FROMARGS")}));
        EXPECT_TRUE(record.messageBoxes.empty());
    }
    {
        SCOPED_TRACE("an option alone: nothing to start");
        ZemkoRun& run = Launch(L"/100");
        EXPECT_NE(run.WaitForUsageWindow(kAppearMs), nullptr);
        EXPECT_TRUE(run.MessageBoxes().empty());
    }
}

}  // namespace
}  // namespace zemko_e2e
