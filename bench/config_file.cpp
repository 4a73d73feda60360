/*
 * Joins the lines into one text and writes it over the configuration file of any earlier run,
 * counting a short write as a failure.
 */
#include "config_file.h"

#include "vcl/Handle.h"

#include <windows.h>

#include <stdexcept>

namespace zemko_bench {

namespace {

std::string JoinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace

std::size_t WriteConfig(const std::wstring& folder, const std::vector<std::string>& lines)
{
    const std::string text = JoinedLines(lines);
    // The result is not looked at: the call also fails when the folder is already there, and a
    // folder that could not be made shows as a failed open below.
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring name = folder + L"\\Zemko.CFG";
    const UniqueFileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        throw std::runtime_error("cannot write the run's Zemko.CFG");
    }
    return text.size();
}

}  // namespace zemko_bench
