#include "reference_run.h"

#include "vcl/Handle.h"

#include <cstdlib>

namespace {

constexpr UINT_PTR TimerId = 1;

void AddItem(Run& run, const std::string& item)
{
    if (item.empty()) {
        return;
    }
    if (item[0] == '/') {
        const auto milliseconds = static_cast<UINT>(std::strtoul(item.c_str() + 1, nullptr, 10));
        run.interval = milliseconds == 0 ? USER_TIMER_MINIMUM : milliseconds;
    } else {
        run.entries.push_back(item);
    }
}

// The whole of Zemko.CFG, empty when there is none.
std::string ReadConfig()
{
    const UniqueFileHandle file(CreateFileA("Zemko.CFG", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text;
    if (!file) {
        return text;
    }
    const DWORD size = GetFileSize(file.Get(), nullptr);
    if (size == INVALID_FILE_SIZE) {
        return text;
    }
    text.resize(size);
    DWORD read = 0;
    ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    text.resize(read);
    return text;
}

}  // namespace

Run ReadRun()
{
    Run run;
    if (__argc > 1) {
        for (int i = 1; i < __argc; ++i) {
            AddItem(run, __argv[i]);
        }
        return run;
    }
    const std::string text = ReadConfig();
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        AddItem(run, text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
    }
    return run;
}

namespace {

void StartEntry(const std::string& entry, const char* folder = nullptr)
{
    std::string commandLine = '"' + entry + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessA(entry.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder, &startup, &started)) {
        const UniqueKernelHandle process(started.hProcess);
        const UniqueKernelHandle thread(started.hThread);
    }
}

// Only a file that is there, by its full path, with its folder the current one while it starts.
void StartFromItsFolder(const std::string& entry)
{
    const DWORD attributes = GetFileAttributesA(entry.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return;
    }
    char path[MAX_PATH];
    char* name = nullptr;
    if (GetFullPathNameA(entry.c_str(), MAX_PATH, path, &name) == 0 || name == nullptr) {
        return;
    }
    const std::string folder(path, name);
    char launcherFolder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, launcherFolder);
    SetCurrentDirectoryA(folder.c_str());
    StartEntry(path, folder.c_str());
    SetCurrentDirectoryA(launcherFolder);
}

void OnPaint(HWND window, Run& run)
{
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    if (!run.timerSet) {
        run.timerSet = SetTimer(window, TimerId, run.interval, nullptr) != 0;
        if (!run.timerSet) {
            PostQuitMessage(1);
        }
    }
}

void OnTimer(HWND window, Run& run)
{
    if (run.next == run.entries.size()) {
        KillTimer(window, TimerId);
        PostQuitMessage(0);
        return;
    }
    const std::string& entry = run.entries[run.next++];
    if (run.fromItsFolder) {
        StartFromItsFolder(entry);
    } else {
        StartEntry(entry);
    }
    if (run.list != nullptr) {
        SendMessageA(run.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
}

}  // namespace

LRESULT CALLBACK LauncherWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* run = reinterpret_cast<Run*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (run == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT:
        OnPaint(window, *run);
        return 0;
    case WM_TIMER:
        OnTimer(window, *run);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int RunMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
