#include "driver/scratch_folder.h"

#include <windows.h>

#include <stdexcept>

#include "driver/text.h"
#include "driver/unique_handle.h"
#include "driver/wait.h"

namespace zemko_e2e {

namespace {

[[noreturn]] void ThrowSystemError(const char* what, const std::wstring& path)
{
    const DWORD error = GetLastError();
    throw std::runtime_error(
        std::string(what) + " " + ToUtf8(path) + " failed, error " + std::to_string(error));
}

std::wstring TempFolder()
{
    std::wstring folder(GetTempPathW(0, nullptr), L'\0');
    folder.resize(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()));
    if (folder.empty()) {
        throw std::runtime_error("GetTempPath failed");
    }
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    return folder;
}

void RemoveTree(const std::wstring& folder);

void RemoveEntry(const std::wstring& path, const WIN32_FIND_DATAW& found)
{
    if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
    } else {
        DeleteFileW(path.c_str());
    }
}

bool IsDotOrDotDot(const wchar_t* name)
{
    return std::wstring_view(name) == L"." || std::wstring_view(name) == L"..";
}

// Best effort: what cannot go now (a probe still closing its image) is left for the retry.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    {
        UniqueFindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
        if (search) {
            do {
                if (!IsDotOrDotDot(found.cFileName)) {
                    RemoveEntry(folder + L'\\' + found.cFileName, found);
                }
            } while (FindNextFileW(search.Get(), &found));
        }
    }
    RemoveDirectoryW(folder.c_str());
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::wstring LongPath(const std::wstring& absolute)
{
    return L"\\\\?\\" + absolute;
}

ScratchFolder::ScratchFolder()
{
    const std::wstring base = TempFolder() + L"zemko-e2e-" +
        std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = base + L"-" + std::to_wstring(attempt);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate + L'\\';
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            ThrowSystemError("CreateDirectory", candidate);
        }
    }
    throw std::runtime_error("no free scratch folder name under " + ToUtf8(base));
}

// A program of the test that is still ending holds its files for a moment.
ScratchFolder::~ScratchFolder()
{
    const std::wstring folder = LongPath(path_.substr(0, path_.size() - 1));
    WaitUntil(5000, [&] {
        RemoveTree(folder);
        return !Exists(folder);
    });
}

void ScratchFolder::MakeFolder(std::wstring_view relative) const
{
    std::wstring::size_type next = 0;
    const std::wstring wanted(relative);
    while (next != std::wstring::npos) {
        next = wanted.find(L'\\', next + 1);
        const std::wstring folder = LongPath(PathOf(wanted.substr(0, next)));
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            ThrowSystemError("CreateDirectory", folder);
        }
    }
}

void ScratchFolder::WriteFile(std::wstring_view relative, std::string_view bytes) const
{
    const std::wstring path = LongPath(PathOf(relative));
    const UniqueFileHandle file(CreateFileW(
        path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        ThrowSystemError("CreateFile", path);
    }
    DWORD written = 0;
    if (!::WriteFile(
            file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        ThrowSystemError("WriteFile", path);
    }
}

void ScratchFolder::CopyFileIn(const std::wstring& source, std::wstring_view relative) const
{
    const std::wstring target = LongPath(PathOf(relative));
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
        ThrowSystemError("CopyFile", target);
    }
}

}  // namespace zemko_e2e
