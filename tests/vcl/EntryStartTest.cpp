// An entry started from its own folder: the current folder is the program's while the start is
// taken, and the one before afterwards, whatever happens while it is taken. Against a copy of
// this test program in a scratch folder, started to run none of its tests.
#include "vcl/EntryStart.h"

#include "core/Exceptions.h"
#include "vcl/ExecutablePath.h"
#include "vcl/Files.h"
#include "vcl/WideText.h"

#include "scratch_path.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr const char* RunNoTest = "--gtest_filter=NoSuchTest";

class EntryStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = Narrow(zemko_test::ScratchFolderPath(L"zemko-entry-start-"));
        programFolder_ = scratch_ + "program folder\\";
        ASSERT_TRUE(CreateDirectoryW(Widen(scratch_).c_str(), nullptr)) << scratch_;
        ASSERT_TRUE(CreateDirectoryW(Widen(programFolder_).c_str(), nullptr)) << programFolder_;
        program_ = programFolder_ + "copy.exe";
        ASSERT_TRUE(CopyFileW(ExecutablePathUtf16().c_str(), Widen(program_).c_str(), TRUE));
        launcherFolder_ = GetCurrentDir();
        SetCurrentDir(scratch_);
        folderBefore_ = GetCurrentDir();
    }
    void TearDown() override
    {
        SetCurrentDir(launcherFolder_);
        DeleteFileW(Widen(program_).c_str());
        RemoveDirectoryW(Widen(programFolder_).c_str());
        RemoveDirectoryW(Widen(scratch_).c_str());
    }

    // The copy's files go once its process has ended.
    void WaitForTheEnd(const THandOver& started)
    {
        ASSERT_TRUE(started.Reported());
        ASSERT_EQ(WaitForSingleObject(started.Reported().Get(), 30000), WAIT_OBJECT_0);
    }

    std::string scratch_;
    std::string programFolder_;
    std::string program_;
    std::string launcherFolder_;
    std::string folderBefore_;
};

TEST_F(EntryStartTest, TheStartIsTakenInTheProgramsFolderAndTheFolderBeforeComesBack)
{
    // By its full path, and by a name relative to the current folder.
    for (const std::string& file : {program_, std::string("program folder\\copy.exe")}) {
        SCOPED_TRACE(file);
        std::string folderWhileTaken;
        THandOver started;
        StartFromItsFolder(file, RunNoTest, {}, [&](TEntryStart start) {
            EXPECT_TRUE(start.Found);
            EXPECT_EQ(start.Error, 0u);
            folderWhileTaken = GetCurrentDir();
            started = std::move(start.Program);
        });
        EXPECT_EQ(folderWhileTaken + "\\", programFolder_);
        EXPECT_EQ(GetCurrentDir(), folderBefore_);
        WaitForTheEnd(started);
    }
}

// The list can be full ("Impossible d'insérer une ligne") once the program has started: every
// relative entry after it must still be looked up from the launcher's folder.
TEST_F(EntryStartTest, AStartWhoseListingThrowsLeavesTheFolderAsItWas)
{
    THandOver started;
    EXPECT_THROW(StartFromItsFolder(program_, RunNoTest, {},
                                    [&](TEntryStart start) {
                                        started = std::move(start.Program);
                                        throw EOutOfResources("Impossible d'insérer une ligne");
                                    }),
                 EOutOfResources);
    EXPECT_EQ(GetCurrentDir(), folderBefore_);
    WaitForTheEnd(started);
}

TEST_F(EntryStartTest, AFileThatIsNotThereIsTakenAsNotFoundAndNothingElseHappens)
{
    bool taken = false;
    StartFromItsFolder(programFolder_ + "missing.exe", RunNoTest, {}, [&](TEntryStart start) {
        taken = true;
        EXPECT_FALSE(start.Found);
        EXPECT_FALSE(start.Program.Reported());
        EXPECT_EQ(GetCurrentDir(), folderBefore_);
    });
    EXPECT_TRUE(taken);
    EXPECT_FALSE(EntryRunsAlready(programFolder_ + "missing.exe"));
}

}  // namespace
