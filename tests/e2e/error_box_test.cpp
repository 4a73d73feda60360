// Errors come as a standard message box titled after the program file, with the error icon and
// one OK button. A failed start-up shows it once, starts nothing, and ends when it is closed.
#include <set>
#include <string>
#include <vector>

#include "driver/remote_input.h"
#include "driver/remote_window.h"
#include "driver/screen_pixels.h"
#include "driver/text.h"
#include "driver/unique_handle.h"
#include "driver/wait.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

std::wstring NotAnIntegerText(std::wstring_view value)
{
    return L"'" + std::wstring(value) + L"' n'est pas une valeur enti\u00E8re correcte.";
}

void ExpectErrorBox(const MessageBoxContents& box, std::wstring_view title, std::wstring_view text)
{
    EXPECT_EQ(box.caption, title);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttonIds, std::vector<int>{IDOK});
    ASSERT_NE(box.icon, nullptr) << "no icon";
    // The error icon is the red one; the warning, information and question icons are not.
    EXPECT_TRUE(WaitUntil(2000, [&] { return ShareOfRedPixels(box.icon) > 0.1; }))
        << "the icon has " << ShareOfRedPixels(box.icon) << " red";
}

class ErrorBoxTest : public ZemkoTest {
protected:
    void ExpectStartUpFailure(ZemkoRun& run, std::wstring_view title, std::wstring_view text);
};

// The box of a failed start-up: once there, it stays the only one and nothing is started while
// it is open; OK ends the program without another box.
void ErrorBoxTest::ExpectStartUpFailure(
    ZemkoRun& run, std::wstring_view title, std::wstring_view text)
{
    HWND box = run.WaitForMessageBox(kAppearMs);
    ASSERT_NE(box, nullptr) << "no message box";
    const MessageBoxContents contents = ReadMessageBox(box);
    ExpectErrorBox(contents, title, text);
    Sleep(600);  // several ticks at the runs' 100 ms
    EXPECT_EQ(run.MessageBoxes(), std::vector<HWND>{box});
    EXPECT_TRUE(run.ListItems().empty());
    HWND ok = contents.ButtonWithId(IDOK);
    ASSERT_NE(ok, nullptr);
    PostClick(ok);
    const RunRecord record = run.WatchUntilExit(kEndMs);
    ASSERT_TRUE(record.exited);
    EXPECT_EQ(record.exitCode, 0u);
    EXPECT_EQ(record.messageBoxes, std::set<HWND>{box}) << "another box, or this one unrecorded";
    // Every start is listed: an empty list says that nothing was started, however late.
    EXPECT_TRUE(record.lines.empty());
    EXPECT_TRUE(ProbeStarts().empty());
}

// A bad interval option, from the command line or from a line of Zemko.CFG: the box quotes it
// as Zemko read it (an argument upper-cased, as every argument is; a line as written).
TEST_F(ErrorBoxTest, ReportsABadIntervalOptionAsItWasRead)
{
    struct Case {
        ItemSource source;
        const char* items;  // the arguments, or the file's bytes
        const wchar_t* value;
    };
    const Case cases[] = {
        {ItemSource::CommandLine, "probe.exe /100 /abc", L"ABC"},
        {ItemSource::CommandLine, "probe.exe /abc /100", L"ABC"},
        {ItemSource::CommandLine, "probe.exe /100 \"/10 \"", L"10 "},
        {ItemSource::CommandLine, "probe.exe /100 /", L""},
        {ItemSource::CommandLine, "probe.exe /100 /-$10", L"-$10"},
        {ItemSource::CommandLine, "probe.exe /100 /2147483648", L"2147483648"},
        {ItemSource::CommandLine, "probe.exe /100 /12abc", L"12ABC"},
        {ItemSource::CommandLine, "probe.exe /100 /1.5", L"1.5"},
        {ItemSource::ConfigFile, "probe.exe\r\n/100\r\n/abc\r\n", L"abc"},
        {ItemSource::ConfigFile, "/10 \r\nprobe.exe\r\n", L"10 "},
        {ItemSource::ConfigFile, "probe.exe\r\n/100\r\n/\r\n", L""},
        {ItemSource::ConfigFile, "probe.exe\r\n/100\r\n/$FFFFFFFFF\r\n", L"$FFFFFFFFF"},
    };
    AddProbe(L"probe.exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        ExpectStartUpFailure(
            LaunchWithItems(c.source, c.items), kZemkoTitle, NotAnIntegerText(c.value));
    }
}

// Zemko reads its file denying writers: a file someone holds open for writing, or holds
// exclusively, cannot be read.
TEST_F(ErrorBoxTest, ReportsAConfigFileItCannotOpen)
{
    struct Case {
        const char* name;
        DWORD access;
        DWORD share;
    };
    const Case cases[] = {
        {"held open for writing", GENERIC_WRITE, FILE_SHARE_READ},
        {"held exclusively", GENERIC_READ, 0},
    };
    AddProbe(L"probe.exe");
    WriteConfig("/100\r\nprobe.exe\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UniqueFileHandle lock(CreateFileW(PathOf(L"Zemko.CFG").c_str(), c.access, c.share,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(lock);
        ExpectStartUpFailure(Launch(), kZemkoTitle, L"Impossible d'ouvrir le fichier Zemko.CFG.");
    }
}

// The title is the program's file name cut before its first ".", the first letter as it is and the
// others lower-cased.
TEST_F(ErrorBoxTest, TakesItsTitleFromTheProgramFileName)
{
    struct Case {
        const wchar_t* fileName;
        const wchar_t* title;
    };
    const Case cases[] = {
        {L"LAUNCHER.EXE", L"Launcher"},
        {L"zEMKO.exe", L"zemko"},
        {L"Zemko.Old.exe", L"Zemko"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.fileName));
        ZemkoRun& run = LaunchCopyNamed(c.fileName, L"missing.exe /abc");
        HWND box = run.WaitForMessageBox(kAppearMs);
        ASSERT_NE(box, nullptr);
        ExpectErrorBox(ReadMessageBox(box), c.title, NotAnIntegerText(L"ABC"));
    }
}

}  // namespace
}  // namespace zemko_e2e
