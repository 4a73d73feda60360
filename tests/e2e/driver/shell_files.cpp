#include "driver/shell_files.h"

#include <objbase.h>
#include <shlobj.h>

#include <cwchar>
#include <stdexcept>
#include <string>
#include <utility>

#include "com_scope.h"
#include "driver/text.h"

namespace zemko_e2e {

namespace {

using zemko_test::ComScope;

[[noreturn]] void ThrowFailure(const char* what, long code)
{
    throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(code));
}

void Check(HRESULT result, const char* what)
{
    if (FAILED(result)) {
        ThrowFailure(what, result);
    }
}

// Owns one reference to a COM interface.
template <typename Interface>
class UniqueComPtr {
public:
    UniqueComPtr() = default;
    ~UniqueComPtr()
    {
        if (pointer_) {
            pointer_->Release();
        }
    }
    UniqueComPtr(const UniqueComPtr&) = delete;
    UniqueComPtr& operator=(const UniqueComPtr&) = delete;
    UniqueComPtr(UniqueComPtr&& other) noexcept
        : pointer_(std::exchange(other.pointer_, nullptr))
    {
    }
    UniqueComPtr& operator=(UniqueComPtr&&) = delete;

    Interface* operator->() const { return pointer_; }
    // For the calls that hand out a new reference; only while empty.
    void** Receive() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

// Under Wine 8 HKEY_CLASSES_ROOT does not show HKCU\Software\Classes, so a type registered
// there only would never be found; HKEY_CLASSES_ROOT is where both systems look.
void SetDefaultValue(const std::wstring& key, const std::wstring& value)
{
    const LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ,
        value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error(
            "registering " + ToUtf8(key) + " failed, error " + std::to_string(status));
    }
}

// IShellLink's getters fill a buffer of the caller's; a link's fields are far shorter than this.
constexpr int kLinkFieldChars = 32768;

template <typename Getter>
std::wstring LinkField(Getter get, const char* what)
{
    std::wstring field(kLinkFieldChars, L'\0');
    Check(get(field.data(), kLinkFieldChars), what);
    field.resize(wcsnlen(field.c_str(), field.size()));
    return field;
}

}  // namespace

void WriteShortcut(const std::wstring& path, const Shortcut& shortcut)
{
    const ComScope com;
    UniqueComPtr<IShellLinkW> link;
    Check(CoCreateInstance(
              CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive()),
        "CoCreateInstance(ShellLink)");
    Check(link->SetPath(shortcut.target.c_str()), "IShellLink::SetPath");
    Check(link->SetArguments(shortcut.arguments.c_str()), "IShellLink::SetArguments");
    Check(link->SetWorkingDirectory(shortcut.workingFolder.c_str()),
        "IShellLink::SetWorkingDirectory");
    UniqueComPtr<IPersistFile> file;
    Check(link->QueryInterface(IID_IPersistFile, file.Receive()), "QueryInterface(IPersistFile)");
    Check(file->Save(path.c_str(), TRUE), "IPersistFile::Save");
}

Shortcut ReadShortcut(const std::wstring& path)
{
    const ComScope com;
    UniqueComPtr<IShellLinkW> link;
    Check(CoCreateInstance(
              CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive()),
        "CoCreateInstance(ShellLink)");
    UniqueComPtr<IPersistFile> file;
    Check(link->QueryInterface(IID_IPersistFile, file.Receive()), "QueryInterface(IPersistFile)");
    Check(file->Load(path.c_str(), STGM_READ), "IPersistFile::Load");
    Shortcut shortcut;
    shortcut.target = LinkField(
        [&](wchar_t* buffer, int size) { return link->GetPath(buffer, size, nullptr, SLGP_RAWPATH); },
        "IShellLink::GetPath");
    shortcut.arguments = LinkField(
        [&](wchar_t* buffer, int size) { return link->GetArguments(buffer, size); },
        "IShellLink::GetArguments");
    shortcut.workingFolder = LinkField(
        [&](wchar_t* buffer, int size) { return link->GetWorkingDirectory(buffer, size); },
        "IShellLink::GetWorkingDirectory");
    return shortcut;
}

RegisteredFileType::RegisteredFileType(
    const std::wstring& extension, const std::wstring& openCommand)
    : extension_(extension)
    , typeName_(L"ZemkoTest" + extension)
{
    SetDefaultValue(typeName_ + L"\\shell\\open\\command", openCommand);
    try {
        SetDefaultValue(extension_, typeName_);
    } catch (...) {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, typeName_.c_str());
        throw;
    }
}

RegisteredFileType::~RegisteredFileType()
{
    RegDeleteTreeW(HKEY_CLASSES_ROOT, extension_.c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, typeName_.c_str());
}

void StartComService()
{
    const ComScope com;
}

}  // namespace zemko_e2e
