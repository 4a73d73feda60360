#include "vcl/Registry.h"

#include "vcl/SystemError.h"
#include "vcl/WideText.h"

#include <algorithm>
#include <utility>

namespace {

REGSAM ViewFlag(TRegistryView view)
{
    return view == TRegistryView::View64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

std::string RootName(HKEY root)
{
    if (root == HKEY_CURRENT_USER) {
        return "HKCU";
    }
    if (root == HKEY_LOCAL_MACHINE) {
        return "HKLM";
    }
    return "HKEY";
}

// The key's name in messages; the 32-bit view is another key wherever the two differ.
std::string KeyName(HKEY root, const std::string& path, TRegistryView view)
{
    std::string name = RootName(root) + "\\" + path;
    if (view == TRegistryView::View32) {
        name += " (32-bit view)";
    }
    return name;
}

std::string Quoted(const std::string& valueName)
{
    return "\"" + valueName + "\"";
}

[[noreturn]] void Fail(const std::string& what, LSTATUS status)
{
    throw SystemCallError(what, static_cast<unsigned long>(status));
}

}  // namespace

std::optional<std::string> RegistryText(const TRegistryValue& value)
{
    if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ) {
        return std::nullopt;
    }
    std::wstring text(value.Bytes.size() / sizeof(wchar_t), L'\0');
    std::copy_n(value.Bytes.data(), text.size() * sizeof(wchar_t), reinterpret_cast<char*>(text.data()));
    return Narrow(std::wstring_view(text).substr(0, text.find(L'\0')));
}

TRegistryKey::TRegistryKey(UniqueRegistryKey key, std::string name)
    : key_(std::move(key)), name_(std::move(name))
{
}

std::optional<TRegistryKey> TRegistryKey::Open(HKEY root, const std::string& path, TRegistryView view,
                                               REGSAM access)
{
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(root, Widen(path).c_str(), 0, access | ViewFlag(view), &key);
    if (status == ERROR_FILE_NOT_FOUND) {
        return std::nullopt;
    }
    std::string name = KeyName(root, path, view);
    if (status != ERROR_SUCCESS) {
        Fail(name + " could not be opened", status);
    }
    return TRegistryKey(UniqueRegistryKey(key), std::move(name));
}

TRegistryKey TRegistryKey::Create(HKEY root, const std::string& path, TRegistryView view, REGSAM access)
{
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(root, Widen(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           access | ViewFlag(view), nullptr, &key, nullptr);
    std::string name = KeyName(root, path, view);
    if (status != ERROR_SUCCESS) {
        Fail(name + " could not be made", status);
    }
    return TRegistryKey(UniqueRegistryKey(key), std::move(name));
}

// A value's name has 16,383 characters at most, and the key says how long its longest name and
// data are; both may grow between that answer and the reading of a value (ERROR_MORE_DATA),
// and the buffers then grow too, until the value fits.
std::vector<TRegistryValue> TRegistryKey::Values() const
{
    DWORD longestName = 0;
    DWORD largestData = 0;
    LSTATUS status = RegQueryInfoKeyW(key_.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      &longestName, &largestData, nullptr, nullptr);
    if (status != ERROR_SUCCESS) {
        Fail(name_ + " could not be read", status);
    }
    std::wstring name(longestName + 1, L'\0');
    std::string data(largestData, '\0');
    std::vector<TRegistryValue> values;
    for (DWORD index = 0;;) {
        auto nameLength = static_cast<DWORD>(name.size());
        auto dataSize = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        status = RegEnumValueW(key_.Get(), index, name.data(), &nameLength, nullptr, &type,
                               reinterpret_cast<BYTE*>(data.data()), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) {
            return values;
        }
        if (status == ERROR_MORE_DATA) {
            name.resize(name.size() * 2);
            data.resize(std::max<std::size_t>(dataSize, data.size() * 2));
            continue;
        }
        if (status != ERROR_SUCCESS) {
            Fail(name_ + " could not be read", status);
        }
        values.push_back({Narrow(std::wstring_view(name.data(), nameLength)), type, data.substr(0, dataSize)});
        ++index;
    }
}

// The buffer is never null, so that a value larger than it always answers ERROR_MORE_DATA with the
// size it needs, which may grow again before the next call.
std::optional<TRegistryValue> TRegistryKey::Value(const std::string& name) const
{
    const std::wstring wideName = Widen(name);
    std::string data;
    for (;;) {
        auto size = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        const LSTATUS status = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type,
                                                reinterpret_cast<BYTE*>(data.data()), &size);
        if (status == ERROR_FILE_NOT_FOUND) {
            return std::nullopt;
        }
        if (status == ERROR_MORE_DATA) {
            data.resize(size);
            continue;
        }
        if (status != ERROR_SUCCESS) {
            Fail(Quoted(name) + " in " + name_ + " could not be read", status);
        }
        data.resize(size);
        return TRegistryValue{name, type, std::move(data)};
    }
}

void TRegistryKey::SetBinary(const std::string& name, const std::string& bytes)
{
    const auto data = reinterpret_cast<const BYTE*>(bytes.data());
    const LSTATUS status =
        RegSetValueExW(key_.Get(), Widen(name).c_str(), 0, REG_BINARY, data, static_cast<DWORD>(bytes.size()));
    if (status != ERROR_SUCCESS) {
        Fail(Quoted(name) + " in " + name_ + " could not be written", status);
    }
}

void TRegistryKey::DeleteValue(const std::string& name)
{
    const LSTATUS status = RegDeleteValueW(key_.Get(), Widen(name).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        Fail(Quoted(name) + " in " + name_ + " could not be deleted", status);
    }
}
