#include "vcl/Files.h"

#include "core/CommandLine.h"
#include "core/Exceptions.h"
#include "core/IoErrors.h"
#include "core/TextDecoding.h"
#include "vcl/Handle.h"
#include "vcl/SystemText.h"
#include "vcl/WideText.h"

#include <windows.h>

#include <optional>

namespace {

std::string ReadWholeFile(HANDLE file)
{
    std::string text;
    std::string chunk(64 * 1024, '\0');
    DWORD read = 0;
    do {
        if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr)) {
            throw InOutErrorFor(static_cast<int>(GetLastError()));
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
    const UniqueFileHandle file(CreateFileW(Widen(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw EFOpenError("Impossible d'ouvrir le fichier " + fileName);
    }
    list.SetText(DecodeText(ReadWholeFile(file.Get()), FromAnsiCodePage));
}
