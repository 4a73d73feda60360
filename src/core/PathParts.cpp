#include "core/PathParts.h"

namespace {

// Length of the folder part, separator included.
std::size_t FolderLength(std::string_view path)
{
    const std::size_t lastSeparator = path.find_last_of("\\:");
    return lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
}

}  // namespace

std::string ExtractFilePath(std::string_view path)
{
    return std::string(path.substr(0, FolderLength(path)));
}

std::string ExtractFileName(std::string_view path)
{
    return std::string(path.substr(FolderLength(path)));
}
