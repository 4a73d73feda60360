// Keys and values of the registry, opened in the view asked for.
#pragma once

#include "vcl/Handle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};

using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;

// Which of the two registries of 64-bit Windows a key is opened in: HKLM\Software is one key for
// 64-bit programs and another (WOW6432Node) for 32-bit ones. 32-bit Windows has one registry,
// and ignores the choice.
enum class TRegistryView {
    View64,  // KEY_WOW64_64KEY
    View32,  // KEY_WOW64_32KEY
};

// One value as the registry stores it: a REG_SZ value's bytes are UTF-16, with or without the
// terminating NUL that Windows' own writers add.
struct TRegistryValue {
    std::string Name;  // UTF-8
    DWORD Type = REG_NONE;
    std::string Bytes;
};

// The text of a REG_SZ or REG_EXPAND_SZ value (its %NAME%s unexpanded), UTF-8: its characters up
// to the first NUL, or all of them when the bytes hold none; a last byte of an odd count is no
// character. None for a value of another type.
std::optional<std::string> RegistryText(const TRegistryValue& value);

// An open registry key, in the view it was opened in.
class TRegistryKey {
public:
    // Each call that fails throws EInOutError naming the key (and the value) with the system's
    // error (see SystemCallError).

    // The key `path` under `root` with `access`; none when there is no such key.
    static std::optional<TRegistryKey> Open(HKEY root, const std::string& path, TRegistryView view,
                                            REGSAM access);
    // The same, the key made first when there is none, with the keys above it.
    static TRegistryKey Create(HKEY root, const std::string& path, TRegistryView view, REGSAM access);

    // Every value, in the order the registry gives them; the key must be open for KEY_QUERY_VALUE.
    std::vector<TRegistryValue> Values() const;
    // The value `name` ("" for the key's default value); none when there is no such value.
    std::optional<TRegistryValue> Value(const std::string& name) const;
    // Needs KEY_SET_VALUE.
    void SetBinary(const std::string& name, const std::string& bytes);
    // Needs KEY_SET_VALUE; a value that is not there is no error.
    void DeleteValue(const std::string& name);

    HKEY Get() const { return key_.Get(); }
    // "HKCU\<path>", as messages name the key.
    const std::string& Name() const { return name_; }

private:
    TRegistryKey(UniqueRegistryKey key, std::string name);

    UniqueRegistryKey key_;
    std::string name_;
};
