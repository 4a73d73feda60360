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
// start-up, so a test that times Zemko brings the service up first, as Windows has it.
void StartComService();

// What the shell answers here when asked to open `path` the way Zemko asks it (the default
// action, no dialogs): 0 when it opened it, otherwise GetLastError after ShellExecuteEx. The
// code differs between systems (Wine answers 193 where Windows answers 1155 for a file with
// no association), so the tests ask rather than assume.
DWORD ShellOpenError(const std::wstring& path);

}  // namespace zemko_e2e
