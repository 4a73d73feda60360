// One run of Zemko.exe as the driver sees it from outside: its windows, its list, its message
// boxes, its end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "driver/launched_process.h"

namespace zemko_e2e {

// A line of the main window's list and when the driver first saw it.
struct ListLine {
    std::wstring text;
    std::int64_t firstSeenMs = 0;
};

// What the driver saw while waiting for the program to end by itself.
struct RunRecord {
    bool exited = false;
    std::optional<DWORD> exitCode;
    std::vector<ListLine> lines;
    std::set<HWND> messageBoxes;  // every message box that was on screen at some point
    std::set<std::wstring> windowClasses;  // of every top-level window of the run that was shown
    bool mainWindowSeen = false;
    bool usageWindowSeen = false;

    std::vector<std::wstring> Texts() const;
};

class ZemkoRun {
public:
    explicit ZemkoRun(LaunchedProcess process)
        : process_(std::move(process))
    {
    }

    const LaunchedProcess& Process() const { return process_; }
    LaunchedProcess& Process() { return process_; }

    // Visible windows of the run, or null.
    HWND MainWindow() const;  // class "TForm1"
    HWND UsageWindow() const;  // class "TForm2"
    HWND ListBox() const;  // in the main window
    HWND WaitForMainWindow(DWORD timeoutMs) const;
    HWND WaitForUsageWindow(DWORD timeoutMs) const;
    HWND WaitForMessageBox(DWORD timeoutMs) const;
    std::vector<HWND> MessageBoxes() const;

    // The list as it is now, from index `first` on; empty when there is no list (yet).
    std::vector<std::wstring> ListItems(size_t first = 0) const;
    // Waits until the list has at least `count` lines.
    bool WaitForListItems(size_t count, DWORD timeoutMs) const;

    // Watches the list and the message boxes until the program ends or timeoutMs passes. The list
    // has to be read while the program still runs: it goes with the program.
    RunRecord WatchUntilExit(DWORD timeoutMs) const;

private:
    LaunchedProcess process_;
};

}  // namespace zemko_e2e
