// zemko_list_watch COUNT TIMEOUT_MS: waits until a visible Zemko main window lists at least COUNT
// lines, read from outside through its list box, so that a screenshot shows the whole run.
// Exits 0 once it does, 1 when TIMEOUT_MS passes first, 2 on bad arguments.
#include <windows.h>

#include <cstdlib>

#include "driver/zemko_windows.h"

namespace {

// The list box of the first visible main window of Zemko, or null.
HWND ZemkoListBox()
{
    for (HWND main = FindWindowExW(nullptr, nullptr, zemko_e2e::kMainWindowClass, nullptr); main != nullptr;
         main = FindWindowExW(nullptr, main, zemko_e2e::kMainWindowClass, nullptr)) {
        if (IsWindowVisible(main)) {
            return FindWindowExW(main, nullptr, L"ListBox", nullptr);
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    const LRESULT count = std::strtol(argv[1], nullptr, 10);
    const ULONGLONG deadline = GetTickCount64() + std::strtoul(argv[2], nullptr, 10);
    while (GetTickCount64() < deadline) {
        const HWND list = ZemkoListBox();
        if (list != nullptr && SendMessageW(list, LB_GETCOUNT, 0, 0) >= count) {
            return 0;
        }
        Sleep(20);
    }
    return 1;
}
