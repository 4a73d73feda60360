// A folder of its own for one test, under the temporary folder, removed with all its contents
// when the owner goes. Paths inside it are given relative to it, with backslashes; they may be
// longer than MAX_PATH.
#pragma once

#include <string>
#include <string_view>

namespace zemko_e2e {

class ScratchFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    // The folder itself, ending with a backslash.
    const std::wstring& Path() const { return path_; }
    std::wstring PathOf(std::wstring_view relative) const { return path_ + std::wstring(relative); }

    // These throw std::runtime_error, naming the path and the system error, when they fail.
    void MakeFolder(std::wstring_view relative) const;  // parents included
    void WriteFile(std::wstring_view relative, std::string_view bytes) const;
    void CopyFileIn(const std::wstring& source, std::wstring_view relative) const;

private:
    std::wstring path_;
};

// "\\?\" in front of an absolute path lifts the MAX_PATH limit of the file functions.
std::wstring LongPath(const std::wstring& absolute);

}  // namespace zemko_e2e
