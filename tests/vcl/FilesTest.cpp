// The file, folder and process calls, against a scratch folder.
#include "core/Exceptions.h"
#include "vcl/Files.h"
#include "vcl/Handle.h"
#include "vcl/Process.h"
#include "vcl/WideText.h"

#include "shell_answer.h"

#include "scratch_path.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

void WriteFile(const std::string& path, const std::string& content)
{
    const UniqueFileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << path;
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written,
                            nullptr));
}

// What the system's ANSI code page makes of the bytes, as the system says it.
std::string InAnsiCodePage(const std::string& bytes)
{
    const int size = static_cast<int>(bytes.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
    return Narrow(wide);
}

// A fresh folder under the temporary folder, current while the test runs.
class FilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = Narrow(zemko_test::ScratchFolderPath(L"zemko-vcl-"));
        for (const std::string& folder : {folder_, folder_ + "sub", folder_ + UnicodeFolder}) {
            ASSERT_TRUE(CreateDirectoryW(Widen(folder).c_str(), nullptr)) << folder;
        }
        WriteFile(folder_ + "present.txt", "x");
        WriteFile(folder_ + UnicodeFolder + "\\" + UnicodeFile, "x");
        previous_ = GetCurrentDir();
        SetCurrentDir(folder_);
    }
    void TearDown() override
    {
        SetCurrentDir(previous_);
        for (const std::string& name :
             {std::string("present.txt"), std::string("data.zemkonone"), std::string("lines.cfg"),
              std::string("locked.cfg"), UnicodeFolder + "\\" + UnicodeFile}) {
            DeleteFileW(Widen(folder_ + name).c_str());
        }
        for (const std::string& folder : {folder_ + "sub", folder_ + UnicodeFolder, folder_}) {
            RemoveDirectoryW(Widen(folder).c_str());
        }
    }

    // Names outside every ANSI code page but one: Cyrillic, Chinese, an emoji beyond the BMP.
    const std::string UnicodeFolder = "Программы 程序";
    const std::string UnicodeFile = "café 😀.txt";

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
    EXPECT_TRUE(FileExists(folder_ + UnicodeFolder + "\\" + UnicodeFile));
    EXPECT_FALSE(FileExists(folder_ + UnicodeFolder));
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

    SetCurrentDir(UnicodeFolder);
    EXPECT_EQ(GetCurrentDir(), folder_ + UnicodeFolder);
    EXPECT_EQ(ExpandFileName(UnicodeFile), folder_ + UnicodeFolder + "\\" + UnicodeFile);
    SetCurrentDir("..");
}

TEST_F(FilesTest, ExpandFileNameResolvesAgainstTheCurrentFolder)
{
    EXPECT_EQ(ExpandFileName("sub\\a.exe"), folder_ + "sub\\a.exe");
    EXPECT_EQ(ExpandFileName("C:\\x\\..\\y.exe"), "C:\\y.exe");
}

// Each encoding an editor saves in, read through the file calls; the decoding's own rules are
// tested in the core.
TEST_F(FilesTest, LoadFromFileReadsTheFileInItsEncoding)
{
    const std::string cafe = "caf\xC3\xA9";
    const struct {
        const char* what;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"UTF-8", "/1\r\n" + cafe + "\r\n", cafe},
        {"UTF-8 with its mark", "\xEF\xBB\xBF/1\r\n" + cafe, cafe},
        {"UTF-16 LE with its mark", std::string("\xFF\xFE/\0" "1\0\r\0\n\0" "c\0" "a\0" "f\0\xE9\0", 18), cafe},
        {"the ANSI code page", "/1\r\ncaf\xE9", InAnsiCodePage("caf\xE9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("lines.cfg", c.bytes);
        TStringList list;
        LoadFromFile(list, "lines.cfg");
        ASSERT_EQ(list.Count(), 2u);
        EXPECT_EQ(list[0], "/1");
        EXPECT_EQ(list[1], c.line);
    }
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
        const UniqueFileHandle reader(CreateFileW(L"locked.cfg", GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader);
        LoadFromFile(list, "locked.cfg");
        EXPECT_EQ(list.Count(), 1u);
    }
    const UniqueFileHandle writer(CreateFileW(L"locked.cfg", GENERIC_WRITE,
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
    // A type that nothing opens: the code is the shell's (1155 on Windows, 193 under Wine).
    WriteFile(folder_ + "data.zemkonone", "x");
    const unsigned long shellAnswer = zemko_test::ShellOpenError(Widen(folder_ + "data.zemkonone"));
    ASSERT_NE(shellAnswer, 0ul);
    EXPECT_EQ(StartProgram(folder_ + "data.zemkonone").Error, shellAnswer);
    EXPECT_EQ(StartProgram(folder_ + "missing.exe").Error, static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(StartProgram(folder_ + "sub").Error, 0ul);
}

}  // namespace
