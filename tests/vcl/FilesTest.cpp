// The file, folder and process calls, against a scratch folder.
#include "core/Exceptions.h"
#include "vcl/Files.h"
#include "vcl/Handle.h"
#include "vcl/Process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

void WriteFile(const std::string& path, const std::string& content)
{
    const UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << path;
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written,
                            nullptr));
}

// A fresh folder under the temporary folder, current while the test runs.
class FilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string temp(MAX_PATH + 1, '\0');
        temp.resize(GetTempPathA(static_cast<DWORD>(temp.size()), temp.data()));
        folder_ = temp + "zemko-vcl-" + std::to_string(GetCurrentProcessId()) + "\\";
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((folder_ + "sub").c_str(), nullptr));
        WriteFile(folder_ + "present.txt", "x");
        previous_ = GetCurrentDir();
        SetCurrentDir(folder_);
    }
    void TearDown() override
    {
        SetCurrentDir(previous_);
        for (const char* name : {"present.txt", "lines.cfg", "locked.cfg"}) {
            DeleteFileA((folder_ + name).c_str());
        }
        RemoveDirectoryA((folder_ + "sub").c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    std::string folder_;
    std::string previous_;
};

TEST_F(FilesTest, FileExistsOnlyForFilesNamedExactly)
{
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {"present.txt", true},
        {"PRESENT.TXT", true},
        {"sub\\..\\present.txt", true},
        {"missing.txt", false},
        {"sub", false},
        {"sub\\", false},
        {"present.*", false},
        {"present.tx?", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(c.name), c.exists);
    }
    EXPECT_TRUE(FileExists(folder_ + "present.txt"));
}

TEST_F(FilesTest, SetCurrentDirChangesFolderOrRaisesTheSystemCode)
{
    SetCurrentDir("sub");
    EXPECT_EQ(GetCurrentDir() + "\\", folder_ + "sub\\");
    SetCurrentDir("..");

    try {
        SetCurrentDir("no such folder");
        FAIL() << "no exception";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(error.Message(), "Fichier introuvable");
    }
    EXPECT_THROW(SetCurrentDir(""), EInOutError);
    EXPECT_EQ(GetCurrentDir() + "\\", folder_);
}

TEST_F(FilesTest, ExpandFileNameResolvesAgainstTheCurrentFolder)
{
    EXPECT_EQ(ExpandFileName("sub\\a.exe"), folder_ + "sub\\a.exe");
    EXPECT_EQ(ExpandFileName("C:\\x\\..\\y.exe"), "C:\\y.exe");
}

TEST_F(FilesTest, LoadFromFileSplitsLinesAndDropsAByteOrderMark)
{
    WriteFile("lines.cfg", "\xEF\xBB\xBF/500\r\nC:\\A.EXE\n\nlast");
    TStringList list;
    list.Add("old");
    LoadFromFile(list, "lines.cfg");
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list[0], "/500");
    EXPECT_EQ(list[1], "C:\\A.EXE");
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list[3], "last");
}

TEST_F(FilesTest, LoadFromFileFailsWhileAnotherProgramMayWriteIt)
{
    WriteFile("locked.cfg", "a\r\n");
    TStringList list;
    {
        // Others may read it too: reading is still possible.
        const UniqueFileHandle reader(CreateFileA("locked.cfg", GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader);
        LoadFromFile(list, "locked.cfg");
        EXPECT_EQ(list.Count(), 1u);
    }
    const UniqueFileHandle writer(CreateFileA("locked.cfg", GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    try {
        LoadFromFile(list, "locked.cfg");
        FAIL() << "no exception";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Impossible d'ouvrir le fichier locked.cfg");
    }
    EXPECT_THROW(LoadFromFile(list, "missing.cfg"), EFOpenError);
}

TEST_F(FilesTest, StartProgramReportsTheSystemCodeOfAFailedStart)
{
    EXPECT_EQ(StartProgram(folder_ + "present.txt"), static_cast<unsigned long>(ERROR_BAD_EXE_FORMAT));
    EXPECT_EQ(StartProgram(folder_ + "missing.exe"), static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(StartProgram(folder_ + "sub"), 0ul);
}

}  // namespace
