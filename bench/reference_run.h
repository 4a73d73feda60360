// What the reference launchers do, the least a launcher can do: at the first paint of their main
// window a timer; at each tick CreateProcessA of the next entry (see Run::fromItsFolder); when
// none is left, the end. The list comes as Zemko takes it: the arguments, or else the non-empty
// lines of Zemko.CFG in the working folder, "/N" setting the pause in milliseconds.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The launch list and where the run has got to, reached from the window procedure through the
// window's user data (the creation parameter of the main window).
struct Run {
    std::vector<std::string> entries;
    UINT interval = 1000;
    std::size_t next = 0;
    bool timerSet = false;
    HWND list = nullptr;  // a list box that records each start, if the launcher has one
    // Each entry looked up first and started from its own folder, as Zemko starts it.
    bool fromItsFolder = false;
};

Run ReadRun();

// The procedure of a reference's main window, which runs the launch.
LRESULT CALLBACK LauncherWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Until the run ends; its exit code.
int RunMessageLoop();
