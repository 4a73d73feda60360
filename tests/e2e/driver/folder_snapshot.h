// Everything a folder holds, names and bytes, to tell whether a program wrote into it.
#pragma once

#include <map>
#include <string>

namespace zemko_e2e {

// Keyed by the path relative to `folder` (which ends with a backslash); a subfolder is listed
// with a trailing backslash and no bytes. Works on paths longer than MAX_PATH. Throws
// std::runtime_error when a file cannot be read.
using FolderContents = std::map<std::wstring, std::string>;
FolderContents ContentsOf(const std::wstring& folder);

}  // namespace zemko_e2e
