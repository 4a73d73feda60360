// Which programs run already, and what a shortcut starts: what an entry started only once is
// judged by. Against copies of this test program in a scratch folder.
#include "vcl/ExecutablePath.h"
#include "vcl/Handle.h"
#include "vcl/Process.h"
#include "vcl/ProcessList.h"
#include "vcl/RunningPrograms.h"
#include "vcl/ShellLink.h"
#include "vcl/WideText.h"

#include "com_scope.h"

#include "scratch_path.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <optional>
#include <string>

namespace {

std::string Lowered(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool SamePathIgnoringCase(const std::string& a, const std::string& b)
{
    return Lowered(a) == Lowered(b);
}

// A scratch folder holding a copy of this program, which no process has been started from.
class RunningProgramsTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = Narrow(zemko_test::ScratchFolderPath(L"zemko-running-"));
        ASSERT_TRUE(CreateDirectoryW(Widen(folder_).c_str(), nullptr)) << folder_;
        copy_ = folder_ + "Copy of a program.exe";
        ASSERT_TRUE(CopyFileW(ExecutablePathUtf16().c_str(), Widen(copy_).c_str(), TRUE));
    }
    void TearDown() override
    {
        if (process_) {
            TerminateProcess(process_.Get(), 0);
            WaitForSingleObject(process_.Get(), 10000);
            process_.Reset();
        }
        for (const char* name : {"Copy of a program.exe", "copy.lnk", "notes.lnk"}) {
            DeleteFileW(Widen(folder_ + name).c_str());
        }
        RemoveDirectoryW(Widen(folder_).c_str());
    }

    // The copy, started suspended: it runs no code of its own.
    void StartCopy()
    {
        std::wstring commandLine = L"\"" + Widen(copy_) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(CreateProcessW(Widen(copy_).c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                   CREATE_SUSPENDED, nullptr, nullptr, &startup, &started));
        const UniqueKernelHandle thread(started.hThread);
        process_.Reset(started.hProcess);
    }

    void EndCopy()
    {
        ASSERT_TRUE(TerminateProcess(process_.Get(), 0));
        ASSERT_EQ(WaitForSingleObject(process_.Get(), 10000), WAIT_OBJECT_0);
    }

    std::string folder_;
    std::string copy_;
    UniqueKernelHandle process_;
};

TEST_F(RunningProgramsTest, AProgramRunsFromTheMomentItIsStartedUntilItEnds)
{
    EXPECT_FALSE(RunsInThisSession(copy_));
    StartCopy();
    EXPECT_TRUE(RunsInThisSession(copy_));
    EXPECT_TRUE(RunsInThisSession(Lowered(copy_)));
    EXPECT_FALSE(HasEnded(process_));
    EndCopy();
    EXPECT_FALSE(RunsInThisSession(copy_));
    EXPECT_TRUE(HasEnded(process_));
    EXPECT_TRUE(HasEnded(UniqueKernelHandle()));
}

// By any of its names: this program itself, under its full path in another case, and under
// its short name where the volume keeps short names. Another file of the same name elsewhere,
// or a name no process runs from, does not count.
TEST_F(RunningProgramsTest, ARunningProgramIsFoundByItsFullPathOnly)
{
    const std::string self = Narrow(ExecutablePathUtf16());
    EXPECT_TRUE(RunsInThisSession(self));
    EXPECT_TRUE(RunsInThisSession(Lowered(self)));
    std::wstring shortName(MAX_PATH, L'\0');
    shortName.resize(GetShortPathNameW(Widen(self).c_str(), shortName.data(), MAX_PATH));
    ASSERT_FALSE(shortName.empty());
    EXPECT_TRUE(RunsInThisSession(Narrow(shortName))) << Narrow(shortName);
    const std::string fileName = self.substr(self.find_last_of('\\') + 1);
    EXPECT_FALSE(RunsInThisSession(folder_ + fileName));
    EXPECT_FALSE(RunsInThisSession(fileName));
    EXPECT_FALSE(RunsInThisSession(folder_ + "nothing.exe"));
}

// Under Wine GetProcessTimes reads no user time of another process; the system's list reads each
// process's own, this one's included, as it runs, with the parent Toolhelp gives it.
TEST(ProcessSamples, EachProcessComesWithItsParentAndTheProcessorTimeItHasUsed)
{
    const auto own = [] {
        for (const TProcessSample& sample : ProcessSamples()) {
            if (sample.Id == GetCurrentProcessId()) {
                return std::optional<TProcessSample>(sample);
            }
        }
        return std::optional<TProcessSample>();
    };
    const std::optional<TProcessSample> before = own();
    ASSERT_TRUE(before.has_value());
    DWORD parent = 0;
    for (const TProcessEntry& entry : RunningProcesses()) {
        if (entry.Id == GetCurrentProcessId()) {
            parent = entry.ParentId;
        }
    }
    EXPECT_EQ(before->ParentId, parent);
    const ULONGLONG spinUntil = GetTickCount64() + 300;
    while (GetTickCount64() < spinUntil) {
    }
    const std::optional<TProcessSample> after = own();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->CreatedAt, before->CreatedAt);
    EXPECT_GE(after->ProcessorTime - before->ProcessorTime, 200u * 10000u);
}

TEST(ShortcutFileName, IsANameEndingInLnkInAnyCase)
{
    const struct {
        const char* name;
        bool shortcut;
    } cases[] = {
        {"C:\\a.lnk", true}, {"A.LNK", true}, {"a.Lnk", true}, {".lnk", true},
        {"a.lnk.txt", false}, {"alnk", false}, {"a.url", false}, {"", false}, {"lnk", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsShortcutFileName(c.name), c.shortcut);
    }
}

// Written as Explorer's "Create shortcut" writes one.
void WriteShortcut(const std::string& path, const std::string& target)
{
    const zemko_test::ComScope com;
    IShellLinkW* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IShellLinkW, reinterpret_cast<void**>(&link))));
    IPersistFile* file = nullptr;
    const bool written = SUCCEEDED(link->SetPath(Widen(target).c_str())) &&
                         SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                         SUCCEEDED(file->Save(Widen(path).c_str(), TRUE));
    if (file != nullptr) {
        file->Release();
    }
    link->Release();
    ASSERT_TRUE(written) << path;
}

TEST_F(RunningProgramsTest, AShortcutIsReadForItsTarget)
{
    WriteShortcut(folder_ + "copy.lnk", copy_);
    const std::optional<std::string> target = ShortcutTarget(folder_ + "copy.lnk");
    ASSERT_TRUE(target.has_value());
    EXPECT_TRUE(SamePathIgnoringCase(*target, copy_)) << *target;
    // A file that is no shortcut, whatever its name, and one that is not there.
    const UniqueFileHandle notes(CreateFileW(Widen(folder_ + "notes.lnk").c_str(), GENERIC_WRITE, 0,
                                             nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(notes);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(notes.Get(), "Plain text.", 11, &written, nullptr));
    EXPECT_EQ(ShortcutTarget(folder_ + "notes.lnk"), std::nullopt);
    EXPECT_EQ(ShortcutTarget(folder_ + "missing.lnk"), std::nullopt);
}

}  // namespace
