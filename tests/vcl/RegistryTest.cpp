// Registry keys and values, in scratch keys of this test process under HKCU\Software and
// HKLM\Software, deleted at the end of each test.
#include "core/Exceptions.h"
#include "vcl/SystemError.h"
#include "vcl/Registry.h"
#include "vcl/WideText.h"

#include "scratch_registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zemko_test;

bool SameValue(const TRegistryValue& a, const TRegistryValue& b)
{
    return a.Name == b.Name && a.Type == b.Type && a.Bytes == b.Bytes;
}

class RegistryTest : public testing::Test {
protected:
    void TearDown() override
    {
        DeleteScratchKeys();
    }

    const std::string userKey_ = "Software\\" + ScratchKeyName() + "\\Values";
};

TEST(RegistryText, IsTheTextUpToItsFirstNulWhateverTheBytesHold)
{
    const struct {
        const char* what;
        DWORD type;
        std::string bytes;
        std::optional<std::string> text;
    } cases[] = {
        {"terminated", REG_SZ, TerminatedUtf16(L"C:\\a.exe /q"), "C:\\a.exe /q"},
        {"without its terminator", REG_SZ, Utf16Bytes(L"C:\\a.exe"), "C:\\a.exe"},
        {"an odd count", REG_SZ, Utf16Bytes(L"ab") + "c", "ab"},
        {"a single byte", REG_SZ, "a", ""},
        {"no bytes", REG_SZ, "", ""},
        {"an empty text", REG_SZ, std::string(2, '\0'), ""},
        {"a NUL within", REG_SZ, Utf16Bytes(std::wstring_view(L"a\0b\0", 4)), "a"},
        {"expandable, unexpanded", REG_EXPAND_SZ, TerminatedUtf16(L"%WINDIR%\\x.exe"),
         "%WINDIR%\\x.exe"},
        {"beyond ASCII", REG_SZ, Utf16Bytes(L"caf\u00E9 \U0001F600"), "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"a number", REG_DWORD, std::string("\x01\0\0\0", 4), std::nullopt},
        {"several texts", REG_MULTI_SZ, Utf16Bytes(std::wstring_view(L"a\0b\0\0", 5)), std::nullopt},
        {"bytes", REG_BINARY, Utf16Bytes(L"a"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RegistryText(TRegistryValue{"name", c.type, c.bytes}), c.text);
    }
}

TEST_F(RegistryTest, AKeyThatIsNotThereOpensAsNoneAndIsMadeWithTheKeysAboveIt)
{
    EXPECT_FALSE(TRegistryKey::Open(HKEY_CURRENT_USER, userKey_, TRegistryView::View64, KEY_QUERY_VALUE));
    const std::string nested = userKey_ + "\\a\\b";
    const TRegistryKey created =
        TRegistryKey::Create(HKEY_CURRENT_USER, nested, TRegistryView::View64, KEY_SET_VALUE);
    EXPECT_EQ(created.Name(), "HKCU\\" + nested);
    const std::optional<TRegistryKey> opened =
        TRegistryKey::Open(HKEY_CURRENT_USER, nested, TRegistryView::View64, KEY_QUERY_VALUE);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->Values().empty());
}

// Each value as stored, the default value (no name) and names beyond ASCII among them.
TEST_F(RegistryTest, ValuesAreListedWithTheirTypesAndBytesAsStored)
{
    const TRegistryKey key =
        TRegistryKey::Create(HKEY_CURRENT_USER, userKey_, TRegistryView::View64, KEY_QUERY_VALUE | KEY_SET_VALUE);
    const std::vector<TRegistryValue> written = {
        {"", REG_SZ, TerminatedUtf16(L"default")},
        {"binary", REG_BINARY, std::string("\x03\0\0\0\x10\x20", 6)},
        {"empty", REG_BINARY, ""},
        {"large", REG_BINARY, std::string(100000, '\x5A')},
        {"number", REG_DWORD, std::string("\x2A\0\0\0", 4)},
        {"unterminated", REG_SZ, Utf16Bytes(L"x.exe")},
        {"\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0 \xF0\x9F\x98\x80", REG_EXPAND_SZ,
         TerminatedUtf16(L"%TEMP%\\\u7A0B\u5E8F.exe")},
    };
    for (const TRegistryValue& value : written) {
        SetRawValue(key, value.Name, value.Type, value.Bytes);
    }
    const std::vector<TRegistryValue> listed = key.Values();
    ASSERT_EQ(listed.size(), written.size());
    // Windows lists values in the order they were made, Wine by name: the order is not what is
    // tested here.
    for (const TRegistryValue& value : written) {
        SCOPED_TRACE(value.Name);
        const auto same = [&](const TRegistryValue& v) { return SameValue(v, value); };
        EXPECT_EQ(std::count_if(listed.begin(), listed.end(), same), 1);
        const std::optional<TRegistryValue> read = key.Value(value.Name);
        ASSERT_TRUE(read);
        EXPECT_TRUE(SameValue(*read, value));
    }
    EXPECT_FALSE(key.Value("missing"));
}

TEST_F(RegistryTest, ABinaryValueIsWrittenOverAndDeleted)
{
    TRegistryKey key =
        TRegistryKey::Create(HKEY_CURRENT_USER, userKey_, TRegistryView::View64, KEY_QUERY_VALUE | KEY_SET_VALUE);
    SetRawValue(key, "switch", REG_DWORD, std::string("\x01\0\0\0", 4));
    const std::string off("\x03\0\0\0\x01\x02\x03\x04\x05\x06\x07\x08", 12);
    key.SetBinary("switch", off);
    std::optional<TRegistryValue> read = key.Value("switch");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(read->Bytes, off);

    key.DeleteValue("switch");
    EXPECT_FALSE(key.Value("switch"));
    key.DeleteValue("switch");
    key.DeleteValue("never there");
}

// HKLM\Software is redirected for 32-bit programs to HKLM\Software\WOW6432Node, whichever build
// asks; under a 64-bit Windows (or Wine prefix) the two views are two keys.
TEST_F(RegistryTest, EachViewIsItsOwnKeyUnderTheMachinesSoftware)
{
    const std::string path = "Software\\" + ScratchKeyName() + "\\Views";
    for (const TRegistryView view : {TRegistryView::View64, TRegistryView::View32}) {
        TRegistryKey key = TRegistryKey::Create(HKEY_LOCAL_MACHINE, path, view, KEY_SET_VALUE);
        key.SetBinary("view", view == TRegistryView::View64 ? "64" : "32");
    }
    const auto read = [&](const std::string& keyPath, TRegistryView view) -> std::string {
        const std::optional<TRegistryKey> key =
            TRegistryKey::Open(HKEY_LOCAL_MACHINE, keyPath, view, KEY_QUERY_VALUE);
        if (!key) {
            return "no key";
        }
        const std::optional<TRegistryValue> value = key->Value("view");
        return value ? value->Bytes : "no value";
    };
    EXPECT_EQ(read(path, TRegistryView::View64), "64");
    EXPECT_EQ(read(path, TRegistryView::View32), "32");
    EXPECT_EQ(read("Software\\WOW6432Node\\" + ScratchKeyName() + "\\Views", TRegistryView::View64), "32");
}

// A key opened for reading only: the system refuses the writing, and the message names the
// value, the key and the system's own reason.
TEST_F(RegistryTest, AFailedWriteNamesTheValueTheKeyAndTheSystemsError)
{
    TRegistryKey::Create(HKEY_CURRENT_USER, userKey_, TRegistryView::View64, KEY_SET_VALUE);
    std::optional<TRegistryKey> key =
        TRegistryKey::Open(HKEY_CURRENT_USER, userKey_, TRegistryView::View64, KEY_QUERY_VALUE);
    ASSERT_TRUE(key);
    try {
        key->SetBinary("switch", "x");
        FAIL() << "no exception";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(error.Message(), "\"switch\" in HKCU\\" + userKey_ + " could not be written: " +
                                       SystemErrorText(ERROR_ACCESS_DENIED) + " (error 5)");
    }
    EXPECT_THROW(key->DeleteValue("switch"), EInOutError);
    const std::optional<TRegistryKey> unreadable =
        TRegistryKey::Open(HKEY_CURRENT_USER, userKey_, TRegistryView::View64, KEY_SET_VALUE);
    ASSERT_TRUE(unreadable);
    EXPECT_THROW(unreadable->Values(), EInOutError);
}

}  // namespace
