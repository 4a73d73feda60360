#include "driver/folder_snapshot.h"

#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string_view>

#include "driver/record_file.h"
#include "driver/scratch_folder.h"
#include "driver/text.h"
#include "driver/unique_handle.h"

namespace zemko_e2e {

namespace {

// A program still holding a file must not make the snapshot fail, only show what the file
// holds now.
std::string BytesOf(const std::wstring& path)
{
    std::optional<std::string> bytes = SharedFileBytes(path);
    if (!bytes) {
        throw std::runtime_error(
            "cannot read " + ToUtf8(path) + ", error " + std::to_string(GetLastError()));
    }
    return std::move(*bytes);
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
