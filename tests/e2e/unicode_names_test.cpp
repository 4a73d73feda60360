// Names in any script, from a Zemko.CFG in each encoding an editor saves, and from the command
// line: started from their own folders and listed as they are, a-z alone upper-cased. The
// system's code page is Windows-1252 for UnicodeNamesTest, and 932 (Japanese) for
// CodePage932Test, which CTest runs apart under LANG=ja_JP.UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "driver/text.h"
#include "zemko_fixture.h"

namespace zemko_e2e {
namespace {

// Folders that hold a probe each: Latin with accents, Cyrillic, Chinese, Japanese, an emoji
// (beyond the BMP, two UTF-16 units), and a full-width quotation mark, which a "best fit"
// conversion to the code page would turn into a real quote and so split the command line.
const std::wstring kLatinFolders[] = {L"caf\u00E9", L"Zo\u00EB J\u00FCrgen"};
const std::wstring kOtherFolders[] = {L"\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B",
    L"\u7A0B\u5E8F", L"\u30C4\u30FC\u30EB", L"\U0001F600", L"full\uFF02width"};
// Named and missing: its line must still read as written.
const std::wstring kMissing = L"Z:\\\u043D\u0435\u0442\\\u0444\u0430\u0439\u043B\u0430.exe";

std::wstring EntryIn(const std::wstring& folder)
{
    return folder + L"\\probe.exe";
}

std::vector<std::wstring> AllFolders()
{
    std::vector<std::wstring> folders(std::begin(kLatinFolders), std::end(kLatinFolders));
    folders.insert(folders.end(), std::begin(kOtherFolders), std::end(kOtherFolders));
    return folders;
}

std::wstring ConfigText(const std::vector<std::wstring>& folders, bool withMissing)
{
    std::wstring text = L"/100\r\n";
    for (const std::wstring& folder : folders) {
        text += EntryIn(folder) + L"\r\n";
    }
    if (withMissing) {
        text += kMissing + L"\r\n";
    }
    return text;
}

class NamesTest : public ZemkoTest {
protected:
    void AddProbesIn(const std::vector<std::wstring>& folders) const
    {
        for (const std::wstring& folder : folders) {
            AddProbe(EntryIn(folder));
        }
    }

    // One run: every folder listed and started from itself, in order, and the missing entry
    // listed as missing when it was named.
    void ExpectStartsOf(const std::vector<std::wstring>& folders, bool withMissing,
        std::wstring_view arguments = L"")
    {
        ClearProbeLog();
        const RunRecord record = Launch(arguments).WatchUntilExit(kEndMs);
        std::vector<std::wstring> lines;
        for (const std::wstring& folder : folders) {
            lines.push_back(AsciiUpper(EntryIn(folder)));
        }
        if (withMissing) {
            lines.push_back(NonExistsLine(AsciiUpper(kMissing)));
        }
        ASSERT_TRUE(EndedListing(record, lines));
        EXPECT_TRUE(record.messageBoxes.empty());
        ASSERT_TRUE(WaitForProbeStarts(folders.size(), 5000));
        const std::vector<ProbeStart> starts = ProbeStarts();
        ASSERT_EQ(starts.size(), folders.size());
        for (size_t i = 0; i < folders.size(); ++i) {
            EXPECT_TRUE(EqualsIgnoringAsciiCase(starts[i].folder, PathOf(folders[i])))
                << ToUtf8(starts[i].folder) << " for " << ToUtf8(folders[i]);
        }
    }
};

class UnicodeNamesTest : public NamesTest {
protected:
    void SetUp() override
    {
        NamesTest::SetUp();
        AddProbesIn(AllFolders());
    }
};

TEST_F(UnicodeNamesTest, ReadsZemkoCfgInEachEncodingAnEditorSaves)
{
    const std::vector<std::wstring> folders = AllFolders();
    const std::wstring text = ConfigText(folders, true);
    const struct {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"UTF-8", ToUtf8(text)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + ToUtf8(text)},
        {"UTF-16 LE", AsUtf16WithMark(text, false)},
        {"UTF-16 BE", AsUtf16WithMark(text, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        WriteConfig(c.bytes);
        ExpectStartsOf(folders, true);
    }
}

// A file saved before editors wrote UTF-8 is still read in the system's code page.
TEST_F(UnicodeNamesTest, ReadsZemkoCfgInTheSystemsCodePage)
{
    ASSERT_EQ(GetACP(), 1252u) << "Wine takes its code page from LANG: C.UTF-8 gives 1252";
    const std::vector<std::wstring> folders(std::begin(kLatinFolders), std::end(kLatinFolders));
    WriteConfig(InCodePage(ConfigText(folders, false), 1252));
    ExpectStartsOf(folders, false);
}

TEST_F(UnicodeNamesTest, ReadsNamesOfAnyScriptFromTheCommandLine)
{
    std::wstring arguments = L"/100";
    for (const std::wstring& folder : AllFolders()) {
        arguments += L" \"" + EntryIn(folder) + L"\"";
    }
    arguments += L" " + kMissing;
    ExpectStartsOf(AllFolders(), true, arguments);
}

// Unquoted, the full-width mark is a character of the name like any other.
TEST_F(UnicodeNamesTest, AFullWidthQuotationMarkDoesNotSplitTheCommandLine)
{
    const std::wstring folder = L"full\uFF02width";
    ExpectStartsOf({folder}, false, L"/100 " + EntryIn(folder));
}

// Katakana whose second byte in code page 932 is an ASCII letter (ツ 83 63, テ 83 65, ト 83 67)
// or a backslash (ソ 83 5C, 表 95 5C): upper-cased or split as bytes, they would turn into
// other characters or cut the path.
class CodePage932Test : public NamesTest {
protected:
    const std::vector<std::wstring> folders_ = {
        L"\u30C4\u30FC\u30EB", L"\u30C7\u30FC\u30BF", L"\u8868", L"\u30BD", L"\u30C6\u30B9\u30C8"};

    void SetUp() override
    {
        NamesTest::SetUp();
        ASSERT_EQ(GetACP(), 932u) << "needs the ja_JP.UTF-8 locale, which scripts/setup makes";
        AddProbesIn(folders_);
    }
};

TEST_F(CodePage932Test, ReadsZemkoCfgInTheSystemsCodePageOrInUtf8)
{
    const std::wstring text = ConfigText(folders_, false);
    const struct {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"code page 932", InCodePage(text, 932)},
        {"UTF-8", ToUtf8(text)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        WriteConfig(c.bytes);
        ExpectStartsOf(folders_, false);
    }
}

TEST_F(CodePage932Test, ReadsJapaneseNamesFromTheCommandLine)
{
    std::wstring arguments = L"/100";
    for (const std::wstring& folder : folders_) {
        arguments += L" " + EntryIn(folder);
    }
    ExpectStartsOf(folders_, false, arguments);
}

}  // namespace
}  // namespace zemko_e2e
