// The file, folder and process calls, against a scratch folder.
#include "core/Exceptions.h"
#include "vcl/Files.h"
#include "vcl/SystemError.h"
#include "vcl/Handle.h"
#include "vcl/Process.h"
#include "vcl/WideText.h"

#include "shell_answer.h"

#include "scratch_path.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The names of the folder's files that end in ".new", as the system finds them.
std::vector<std::string> NewFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Widen(folder + "*.new").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(Narrow(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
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
              std::string("locked.cfg"), std::string("replaced.cfg"), std::string("replaced.cfg.1.new"),
              UnicodeFolder + "\\" + UnicodeFile}) {
            SetFileAttributesW(Widen(folder_ + name).c_str(), FILE_ATTRIBUTE_NORMAL);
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

TEST(PathInFolder, PutsOneBackslashBetweenTheFolderAndTheName)
{
    const struct {
        std::string folder;
        std::string path;
    } cases[] = {
        {"C:\\Zemko", "C:\\Zemko\\Zemko.CFG"},
        {"C:\\Zemko\\", "C:\\Zemko\\Zemko.CFG"},
        {"C:\\", "C:\\Zemko.CFG"},
        {"", "Zemko.CFG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(PathInFolder(c.folder, "Zemko.CFG"), c.path);
    }
}

// A system error code reads as the system's own sentence with its number; an HRESULT, which
// reads as a negative number in decimal, in hexadecimal as the SDK writes it.
TEST(SystemCallError, NamesWhatFailedWithTheSystemsTextAndCode)
{
    const std::string denied = SystemErrorText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(denied.empty());
    EXPECT_EQ(denied.find_first_of("\r\n"), std::string::npos) << denied;
    const struct {
        unsigned long code;
        std::string message;
    } cases[] = {
        {ERROR_ACCESS_DENIED, "Zemko.CFG could not be written: " + denied + " (error 5)"},
        {static_cast<unsigned long>(E_FAIL),
         "Zemko.CFG could not be written: " + SystemErrorText(static_cast<unsigned long>(E_FAIL)) +
             " (error 0x80004005)"},
        // A code of the range left to applications, for which the system has no text.
        {0x2000ABCDul, "Zemko.CFG could not be written (error 536914893)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const EInOutError error = SystemCallError("Zemko.CFG could not be written", c.code);
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_EQ(static_cast<unsigned long>(error.ErrorCode()), c.code);
    }
}

TEST_F(FilesTest, FileNamesInListsTheFilesOfAFolderAndNotItsFolders)
{
    EXPECT_EQ(FileNamesIn(folder_), std::vector<std::string>{"present.txt"});
    EXPECT_EQ(FileNamesIn(folder_ + UnicodeFolder), std::vector<std::string>{UnicodeFile});
    EXPECT_EQ(FileNamesIn(folder_ + "sub"), std::vector<std::string>{});
    EXPECT_EQ(FileNamesIn(folder_ + "missing"), std::vector<std::string>{});
    EXPECT_EQ(FileNamesIn(folder_ + "present.txt"), std::vector<std::string>{});
}

TEST_F(FilesTest, ReadFileBytesGivesTheBytesAsTheyAreOrNoneForNoFile)
{
    const std::string bytes("\xFF\xFE\0\r\nx\xE9", 7);
    WriteFile("lines.cfg", bytes);
    EXPECT_EQ(ReadFileBytes(folder_ + "lines.cfg"), bytes);
    WriteFile("lines.cfg", "");
    EXPECT_EQ(ReadFileBytes(folder_ + "lines.cfg"), std::string());
    EXPECT_EQ(ReadFileBytes(folder_ + "missing.cfg"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(folder_ + "missing\\lines.cfg"), std::nullopt);
}

// Named as Zemko names Zemko.CFG at its start, by the file's name alone.
TEST_F(FilesTest, ReadFileBytesFailsWhileAnotherProgramMayWriteIt)
{
    WriteFile("locked.cfg", "a\r\n");
    const UniqueFileHandle writer(CreateFileW(L"locked.cfg", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    try {
        ReadFileBytes(folder_ + "locked.cfg");
        FAIL() << "no exception";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Impossible d'ouvrir le fichier locked.cfg");
    }
}

TEST_F(FilesTest, ReplaceFileBytesPutsTheNewBytesInPlaceOfTheOld)
{
    const struct {
        const char* what;
        std::optional<std::string> before;
        std::string after;
    } cases[] = {
        {"a file of other bytes", "old\r\n", "old\r\nnew\r\n"},
        {"no file yet", std::nullopt, "made\r\n"},
        {"a file emptied", "old", ""},
        {"bytes that are no text", "old", std::string("\0\xFF\xFE\r", 4)},
        {"a file of megabytes", "old", std::string(3 * 1024 * 1024 + 1, 'z')},
    };
    const std::string path = folder_ + "replaced.cfg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(Widen(path).c_str());
        if (c.before) {
            WriteFile(path, *c.before);
        }
        ReplaceFileBytes(path, c.after);
        EXPECT_EQ(ReadFileBytes(path), c.after);
        EXPECT_EQ(NewFilesIn(folder_), std::vector<std::string>{});
    }
}

// A file that was left by another writer under the first name tried is not written over.
TEST_F(FilesTest, ReplaceFileBytesTakesANewFileNameThatNoFileHas)
{
    WriteFile("replaced.cfg", "old");
    WriteFile("replaced.cfg.1.new", "someone else's");
    ReplaceFileBytes(folder_ + "replaced.cfg", "new");
    EXPECT_EQ(ReadFileBytes(folder_ + "replaced.cfg"), "new");
    EXPECT_EQ(ReadFileBytes(folder_ + "replaced.cfg.1.new"), "someone else's");
    EXPECT_EQ(NewFilesIn(folder_), std::vector<std::string>{"replaced.cfg.1.new"});
}

// The old file stays as it was, and no new file is left beside it.
TEST_F(FilesTest, ReplaceFileBytesLeavesTheOldFileWhenItCannotTakeItsPlace)
{
    const std::string path = folder_ + "replaced.cfg";
    const struct {
        const char* what;
        std::function<UniqueFileHandle()> hold;
    } cases[] = {
        {"read-only",
         [&] {
             EXPECT_TRUE(SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_READONLY));
             return UniqueFileHandle();
         }},
        {"held open by a program that does not let it be deleted",
         [&] {
             const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
             return UniqueFileHandle(
                 CreateFileW(Widen(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteFile(path, "old\r\n");
        const UniqueFileHandle held = c.hold();
        try {
            ReplaceFileBytes(path, "new\r\n");
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Message().rfind("replaced.cfg could not be written: ", 0), 0u) << error.Message();
            EXPECT_NE(error.ErrorCode(), 0);
        }
        EXPECT_EQ(ReadFileBytes(path), "old\r\n");
        EXPECT_EQ(NewFilesIn(folder_), std::vector<std::string>{});
    }
    EXPECT_THROW(ReplaceFileBytes(folder_ + "missing\\replaced.cfg", "new"), EInOutError);
}

TEST_F(FilesTest, DeleteFileIfPresentIsNoErrorForAFileThatIsGone)
{
    WriteFile("replaced.cfg", "x");
    DeleteFileIfPresent(folder_ + "replaced.cfg");
    EXPECT_FALSE(FileExists(folder_ + "replaced.cfg"));
    DeleteFileIfPresent(folder_ + "replaced.cfg");
    DeleteFileIfPresent(folder_ + "missing\\replaced.cfg");

    WriteFile("replaced.cfg", "x");
    const UniqueFileHandle held(CreateFileW(Widen(folder_ + "replaced.cfg").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    try {
        DeleteFileIfPresent(folder_ + "replaced.cfg");
        FAIL() << "no exception";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message().rfind("replaced.cfg could not be deleted: ", 0), 0u) << error.Message();
    }
    EXPECT_TRUE(FileExists(folder_ + "replaced.cfg"));
}

}  // namespace
