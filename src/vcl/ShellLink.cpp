#include "vcl/ShellLink.h"

#include "core/AsciiCase.h"
#include "vcl/SystemError.h"
#include "vcl/Shell.h"
#include "vcl/WideText.h"

#include <objbase.h>
#include <shlobj.h>

#include <utility>

namespace {

constexpr std::string_view ShortcutExtension = ".LNK";

// Owns one reference to a COM interface.
template <typename Interface>
class UniqueComPtr {
public:
    UniqueComPtr() = default;
    ~UniqueComPtr()
    {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    UniqueComPtr(const UniqueComPtr&) = delete;
    UniqueComPtr& operator=(const UniqueComPtr&) = delete;
    UniqueComPtr(UniqueComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    UniqueComPtr& operator=(UniqueComPtr&&) = delete;

    Interface* operator->() const { return pointer_; }
    // For the calls that hand out a new reference; only while empty.
    void** Receive() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

// The shortcut `path` read into a shell link; none when it cannot be read as one.
std::optional<UniqueComPtr<IShellLinkW>> LoadedShortcut(const std::string& path)
{
    UniqueComPtr<IShellLinkW> link;
    if (FAILED(TShell::Get().CreateInstance(CLSID_ShellLink, IID_IShellLinkW, link.Receive()))) {
        return std::nullopt;
    }
    UniqueComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())) ||
        FAILED(file->Load(Widen(path).c_str(), STGM_READ))) {
        return std::nullopt;
    }
    return link;
}

// A text of the shell's up to its NUL.
std::string UpToNul(std::wstring text)
{
    text.resize(text.find(L'\0'));
    return Narrow(text);
}

// The system error code of an HRESULT that carries one, so that the message reads as the
// system's other errors do; the HRESULT itself otherwise.
unsigned long ErrorCodeOf(HRESULT result)
{
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) {
        return HRESULT_CODE(result);
    }
    return static_cast<unsigned long>(result);
}

}  // namespace

bool IsShortcutFileName(const std::string& name)
{
    return name.size() >= ShortcutExtension.size() &&
           UpperCase(std::string_view(name).substr(name.size() - ShortcutExtension.size())) ==
               ShortcutExtension;
}

// GetPath gives MAX_PATH characters at most, as the shell stores a shortcut's target; S_FALSE
// says that the target is no file.
std::optional<std::string> ShortcutTarget(const std::string& path)
{
    const std::optional<UniqueComPtr<IShellLinkW>> link = LoadedShortcut(path);
    if (!link) {
        return std::nullopt;
    }
    std::wstring target(MAX_PATH, L'\0');
    if ((*link)->GetPath(target.data(), static_cast<int>(target.size()), nullptr, 0) != S_OK) {
        return std::nullopt;
    }
    std::string text = UpToNul(std::move(target));
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// The shell keeps MAX_PATH characters of the working folder, as of the target.
std::optional<std::string> ShortcutWorkingFolder(const std::string& path)
{
    const std::optional<UniqueComPtr<IShellLinkW>> link = LoadedShortcut(path);
    if (!link) {
        return std::nullopt;
    }
    std::wstring folder(MAX_PATH, L'\0');
    if (FAILED((*link)->GetWorkingDirectory(folder.data(), static_cast<int>(folder.size())))) {
        return std::nullopt;
    }
    return UpToNul(std::move(folder));
}

void MakeShortcut(const std::string& path, const std::string& target, const std::string& workingFolder)
{
    const auto check = [&](HRESULT result) {
        if (FAILED(result)) {
            throw SystemCallError(path + " could not be made", ErrorCodeOf(result));
        }
    };
    UniqueComPtr<IShellLinkW> link;
    check(TShell::Get().CreateInstance(CLSID_ShellLink, IID_IShellLinkW, link.Receive()));
    check(link->SetPath(Widen(target).c_str()));
    check(link->SetWorkingDirectory(Widen(workingFolder).c_str()));
    UniqueComPtr<IPersistFile> file;
    check(link->QueryInterface(IID_IPersistFile, file.Receive()));
    check(file->Save(Widen(path).c_str(), TRUE));
}
