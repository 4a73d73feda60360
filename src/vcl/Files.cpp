#include "vcl/Files.h"

#include "core/CommandLine.h"
#include "core/Exceptions.h"
#include "core/IoErrors.h"
#include "core/PathParts.h"
#include "core/TextDecoding.h"
#include "vcl/Handle.h"
#include "vcl/SystemError.h"
#include "vcl/SystemText.h"
#include "vcl/WideText.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The rest of the file; throws what `failure` makes of the system's error code when it cannot be
// read.
template <typename Failure>
std::string ReadWholeFile(HANDLE file, Failure failure)
{
    std::string text;
    std::string chunk(64 * 1024, '\0');
    DWORD read = 0;
    do {
        if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr)) {
            throw failure(GetLastError());
        }
        text.append(chunk, 0, read);
    } while (read > 0);
    return text;
}

// A system call's text (see SystemText), as UTF-8.
template <typename Call>
std::optional<std::string> SystemTextUtf8(Call call)
{
    const std::optional<std::wstring> text = SystemText(call);
    if (!text) {
        return std::nullopt;
    }
    return Narrow(*text);
}

struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { FindClose(h); }
};

// Others may read the file meanwhile, but not write it: what is read is one version of it.
UniqueFileHandle OpenToRead(const std::string& path)
{
    return UniqueFileHandle(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool IsNotFound(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A file of a name that no file had, beside `path`: "<path>.<n>.new", opened for writing and
// shared with no one.
struct TNewFile {
    std::wstring Name;
    UniqueFileHandle File;
};

TNewFile NewFileBeside(const std::wstring& path, const std::string& failure)
{
    for (unsigned long n = 1;; ++n) {
        std::wstring name = path + L"." + Widen(std::to_string(n)) + L".new";
        UniqueFileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            return {std::move(name), std::move(file)};
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS) {
            throw SystemCallError(failure, error);
        }
    }
}

// 0, or the system's error code. Flushed, so that the file that takes the old one's place holds
// all of its bytes on the disk, not in the system's cache only.
DWORD WriteWhole(HANDLE file, std::string_view bytes)
{
    constexpr std::size_t LargestWrite = 1u << 30;
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min(bytes.size(), LargestWrite));
        if (!WriteFile(file, bytes.data(), size, &written, nullptr)) {
            return GetLastError();
        }
        bytes.remove_prefix(written);
    }
    return FlushFileBuffers(file) ? 0 : GetLastError();
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// 0, or the system's error code.
DWORD MoveInPlace(const std::wstring& newFile, const std::wstring& path)
{
    return MoveFileExW(newFile.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : GetLastError();
}

// 0 when the file may be moved away now, as replacing it does, or the system's error code: not
// while another program holds it open without letting it be deleted. Wine's ReplaceFileW would
// leave a temporary file of its own beside it then.
DWORD ErrorMovingAway(const std::wstring& path)
{
    constexpr DWORD AnyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const UniqueFileHandle file(CreateFileW(path.c_str(), DELETE, AnyShare, nullptr, OPEN_EXISTING, 0, nullptr));
    return file ? 0 : GetLastError();
}

// 0, or the system's error code. Without a backup name, ReplaceFileW may fail once the old file is
// gone, the new one still under its own name (ERROR_UNABLE_TO_MOVE_REPLACEMENT; Wine takes the
// old file away before it moves the new one in): the new one is then moved in as where there
// was no file.
DWORD PutInPlace(const std::wstring& newFile, const std::wstring& path)
{
    if (!Exists(path)) {
        return MoveInPlace(newFile, path);
    }
    if (const DWORD error = ErrorMovingAway(path)) {
        return error;
    }
    if (ReplaceFileW(path.c_str(), newFile.c_str(), nullptr, 0, nullptr, nullptr)) {
        return 0;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && !Exists(path)) {
        return MoveInPlace(newFile, path);
    }
    return error;
}

}  // namespace

std::vector<std::string> ProgramArguments()
{
    return CommandLineArguments(Narrow(GetCommandLineW()));
}

bool FileExists(const std::string& name)
{
    if (name.find_first_of("*?") != std::string::npos) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(Widen(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ExpandFileName(const std::string& name)
{
    const std::wstring wideName = Widen(name);
    const std::optional<std::string> path = SystemTextUtf8([&](DWORD size, wchar_t* buffer) {
        return GetFullPathNameW(wideName.c_str(), size, buffer, nullptr);
    });
    return path.value_or(name);
}

std::string ShortPathName(const std::string& path)
{
    const std::wstring widePath = Widen(path);
    const std::optional<std::string> shortPath = SystemTextUtf8([&](DWORD size, wchar_t* buffer) {
        return GetShortPathNameW(widePath.c_str(), buffer, size);
    });
    return shortPath.value_or(path);
}

std::string GetCurrentDir()
{
    const std::optional<std::string> path = SystemTextUtf8(GetCurrentDirectoryW);
    if (!path) {
        throw InOutErrorFor(static_cast<int>(GetLastError()));
    }
    return *path;
}

void SetCurrentDir(const std::string& folder)
{
    if (!SetCurrentDirectoryW(Widen(folder).c_str())) {
        throw InOutErrorFor(static_cast<int>(GetLastError()));
    }
}

void LoadFromFile(TStringList& list, const std::string& fileName)
{
    const UniqueFileHandle file = OpenToRead(fileName);
    if (!file) {
        throw EFOpenError("Impossible d'ouvrir le fichier " + fileName);
    }
    const auto failure = [](DWORD code) { return InOutErrorFor(static_cast<int>(code)); };
    list.SetText(DecodeText(ReadWholeFile(file.Get(), failure), FromAnsiCodePage));
}

std::string PathInFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '\\') {
        return folder + name;
    }
    return folder + '\\' + name;
}

std::vector<std::string> FileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const std::wstring pattern = Widen(PathInFolder(folder, "*"));
    const UniqueHandle<FindHandleTraits> search(FindFirstFileW(pattern.c_str(), &found));
    if (!search) {
        const DWORD error = GetLastError();
        // Nothing found: a drive's root may hold nothing, not even "." and "..". The others: no
        // folder of that name, a file of that name, a name that no folder can have.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY ||
            error == ERROR_INVALID_NAME) {
            return names;
        }
        throw SystemCallError(folder + " could not be listed", error);
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(Narrow(found.cFileName));
        }
    } while (FindNextFileW(search.Get(), &found));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) {
        throw SystemCallError(folder + " could not be listed", error);
    }
    return names;
}

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    const std::string name = ExtractFileName(path);
    const UniqueFileHandle file = OpenToRead(path);
    if (!file) {
        if (IsNotFound(GetLastError())) {
            return std::nullopt;
        }
        throw EFOpenError("Impossible d'ouvrir le fichier " + name);
    }
    const auto failure = [&](DWORD code) { return SystemCallError(name + " could not be read", code); };
    return ReadWholeFile(file.Get(), failure);
}

void ReplaceFileBytes(const std::string& path, const std::string& bytes)
{
    const std::string failure = ExtractFileName(path) + " could not be written";
    const std::wstring widePath = Widen(path);
    TNewFile newFile = NewFileBeside(widePath, failure);
    DWORD error = WriteWhole(newFile.File.Get(), bytes);
    newFile.File.Reset();
    if (error == 0) {
        error = PutInPlace(newFile.Name, widePath);
    }
    if (error != 0) {
        DeleteFileW(newFile.Name.c_str());
        throw SystemCallError(failure, error);
    }
}

void DeleteFileIfPresent(const std::string& path)
{
    if (!DeleteFileW(Widen(path).c_str())) {
        const DWORD error = GetLastError();
        if (!IsNotFound(error)) {
            throw SystemCallError(ExtractFileName(path) + " could not be deleted", error);
        }
    }
}
