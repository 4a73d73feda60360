// Files the shell opens rather than runs: shortcuts, and documents of a type registered for the
// test alone.
#pragma once

#include <windows.h>

#include <string>

namespace zemko_e2e {

struct Shortcut {
    std::wstring target;  // full path
    std::wstring arguments;  // as is
    std::wstring workingFolder;  // full path
};

// Writes `shortcut` as a shell link (.lnk) at `path`, as Explorer's "Create shortcut" does.
// Throws std::runtime_error naming the step that failed and its HRESULT.
void WriteShortcut(const std::wstring& path, const Shortcut& shortcut);

// The shell link (.lnk) at `path` as Explorer's properties show it. Throws std::runtime_error
// naming the step that failed and its HRESULT.
Shortcut ReadShortcut(const std::wstring& path);

// While it lives, files ending in `extension` (".zemkodoc") open with `openCommand`, the
// command line of the type's default action ("%1" standing for the file). Both keys are
// removed with the object. Throws std::runtime_error when the type cannot be registered.
class RegisteredFileType {
public:
    RegisteredFileType(const std::wstring& extension, const std::wstring& openCommand);
    ~RegisteredFileType();
    RegisteredFileType(const RegisteredFileType&) = delete;
    RegisteredFileType& operator=(const RegisteredFileType&) = delete;

private:
    std::wstring extension_;
    std::wstring typeName_;
};

// Makes sure the COM service runs. Windows always runs it; Wine starts it for the first program
// of a session that joins a COM apartment, and that takes a second or more. Zemko joins one at
// its first entry that goes through the shell, so a test that times Zemko brings the service up
// first, as Windows has it.
void StartComService();

}  // namespace zemko_e2e
