// Paths as the driver builds and takes them apart: Windows paths in UTF-16, the folder's parts
// separated by '\' alone. The tests check from outside how Zemko splits its entries, so their
// expectations do not come from Zemko's own splitting (core/PathParts.h).
#pragma once

#include <string>
#include <string_view>

namespace zemko_e2e {

// The part of `path` before its last '\', or "" when it has none.
std::wstring FolderOf(std::wstring_view path);

// The part of `path` after its last '\', or the whole path when it has none.
std::wstring FileNameOf(std::wstring_view path);

// The file `fileName` in the running program's folder, where the build puts every program the
// tests start.
std::wstring BesideThisProgram(std::wstring_view fileName);

// `path` with each of its parts by its long name, as a folder given by its short (8.3) name
// reads back; as it is when the system cannot tell.
std::wstring LongNameOf(const std::wstring& path);

// `text` in double quotes, as a command line holds a path with blanks.
std::wstring Quoted(std::wstring_view text);

}  // namespace zemko_e2e
