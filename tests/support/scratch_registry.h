// Scratch registry keys of a test process, "Software\\ZemkoTest<process id>" under HKCU and
// HKLM (both views), and values written into them as any program may write them.
#pragma once

#include "vcl/Registry.h"
#include "vcl/WideText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace zemko_test {

inline std::string ScratchKeyName()
{
    return "ZemkoTest" + std::to_string(GetCurrentProcessId());
}

// The key and every key under it, each deleted by its full path in the view given.
inline void DeleteKeyTree(HKEY root, const std::wstring& path, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | view, &key) != ERROR_SUCCESS) {
        return;
    }
    std::vector<std::wstring> subkeys;
    std::wstring name(256, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        subkeys.emplace_back(name.data(), length);
    }
    RegCloseKey(key);
    for (const std::wstring& subkey : subkeys) {
        DeleteKeyTree(root, path + L"\\" + subkey, view);
    }
    RegDeleteKeyExW(root, path.c_str(), view, 0);
}

// A value written as any program may write it, of any type and with any bytes. The bytes are
// followed by a character that is not a NUL: the system adds a terminator to a text whose bytes
// are followed by one in the caller's memory (Windows NT does, and Wine as it does).
inline void SetRawValue(const TRegistryKey& key, const std::string& name, DWORD type, const std::string& bytes)
{
    const std::string buffer = bytes + "!!";
    ASSERT_EQ(RegSetValueExW(key.Get(), Widen(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(buffer.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS)
        << name;
}

inline std::string Utf16Bytes(std::wstring_view text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// As Windows' own writers store a text: with its terminating NUL.
inline std::string TerminatedUtf16(std::wstring_view text)
{
    return Utf16Bytes(text) + std::string(sizeof(wchar_t), '\0');
}

// Every scratch key of this process, in each root and view.
inline void DeleteScratchKeys()
{
    const std::wstring scratch = L"Software\\" + Widen(ScratchKeyName());
    DeleteKeyTree(HKEY_CURRENT_USER, scratch, KEY_WOW64_64KEY);
    DeleteKeyTree(HKEY_LOCAL_MACHINE, scratch, KEY_WOW64_64KEY);
    DeleteKeyTree(HKEY_LOCAL_MACHINE, scratch, KEY_WOW64_32KEY);
}

}  // namespace zemko_test
