// Splitting of a Windows path into folder and file name. Only '\' and the
// drive colon separate; '/' is an ordinary character.
#pragma once

#include <string>
#include <string_view>

// Returns path up to and including its last '\' or ':', or "" when it has
// neither.
std::string ExtractFilePath(std::string_view path);

// Returns the part of path after its last '\' or ':', or the whole path when
// it has neither.
std::string ExtractFileName(std::string_view path);
