#include "driver/folder_snapshot.h"

#include <windows.h>

#include <stdexcept>
#include <string_view>

#include "driver/scratch_folder.h"
#include "driver/text.h"
#include "driver/unique_handle.h"

namespace zemko_e2e {

namespace {

// Shared with writers and deleters too: a program still holding a file must not make the
// snapshot fail, only show what the file holds now.
std::string BytesOf(const std::wstring& path)
{
    const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw std::runtime_error(
            "cannot read " + ToUtf8(path) + ", error " + std::to_string(GetLastError()));
    }
    std::string bytes;
    std::string chunk(64 * 1024, '\0');
    DWORD read = 0;
    while (ReadFile(file.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) &&
        read > 0) {
        bytes.append(chunk, 0, read);
    }
    return bytes;
}

bool IsDotOrDotDot(std::wstring_view name) { return name == L"." || name == L".."; }

void Collect(const std::wstring& root, const std::wstring& relative, FolderContents& contents)
{
    WIN32_FIND_DATAW found;
    const UniqueFindHandle search(FindFirstFileW(LongPath(root + relative + L"*").c_str(), &found));
    if (!search) {
        return;
    }
    do {
        if (IsDotOrDotDot(found.cFileName)) {
            continue;
        }
        const std::wstring name = relative + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            contents[name + L'\\'];
            Collect(root, name + L'\\', contents);
        } else {
            contents[name] = BytesOf(LongPath(root + name));
        }
    } while (FindNextFileW(search.Get(), &found));
}

}  // namespace

FolderContents ContentsOf(const std::wstring& folder)
{
    FolderContents contents;
    Collect(folder, L"", contents);
    return contents;
}

}  // namespace zemko_e2e
