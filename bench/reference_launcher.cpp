// reference_launcher: the least a launcher can do, the yardstick of Zemko's benchmarks. One plain
// window, which runs the launch (reference_run.h).
#include "reference_run.h"
#include "vcl/Handle.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    Run run = ReadRun();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = LauncherWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "ReferenceLauncher";
    if (RegisterClassA(&windowClass) == 0) {
        return 1;
    }
    const UniqueWindow window(CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "Reference",
                                              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                              CW_USEDEFAULT, CW_USEDEFAULT, 443, 251, nullptr,
                                              nullptr, instance, &run));
    if (!window) {
        return 1;
    }
    return RunMessageLoop();
}
