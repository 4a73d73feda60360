// One run of Zemko.exe as the driver sees it: its windows, read from outside while the program
// waits for the user, and what it showed, recorded inside its process (ui_recorder.cpp) so that
// nothing is lost when it ends on its own.
#pragma once

#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "driver/launched_process.h"
#include "driver/ui_record_reader.h"
#include "driver/ui_recorder_hook.h"

namespace zemko_e2e {

// What the program showed from its start until it ended, or until the driver stopped waiting.
struct RunRecord {
    bool exited = false;
    std::optional<DWORD> exitCode;
    // When the program's UI thread handled its first message: Wine's start-up of the process,
    // which takes its time on a busy machine, is behind it then.
    std::int64_t startedAtMs = 0;
    std::vector<ListLine> lines;  // the main window's list as it was left
    std::set<HWND> messageBoxes;  // every message box that was on screen at some point
    std::set<std::wstring> windowClasses;  // of every top-level window of the run that was shown
    std::vector<TextSet> textsSet;  // every text the main window's controls were given, in order
    bool mainWindowSeen = false;
    bool usageWindowSeen = false;

    std::vector<std::wstring> Texts() const;
};

class ZemkoRun {
public:
    // Starts the program suspended, hooks the recorder into its UI thread, which is its main
    // thread, and only then lets it run: the record misses nothing from its first message on.
    // The record goes to `recordPath`. Throws std::runtime_error when any of it fails.
    static ZemkoRun Start(LaunchRequest request, std::wstring recordPath);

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

    // The list's lines so far. Throws std::runtime_error when the recorder has not run in the
    // program yet, which it has once any window of the program has been seen.
    std::vector<std::wstring> ListItems() const;
    // Waits until the list holds at least `count` lines.
    bool WaitForListItems(size_t count, DWORD timeoutMs) const;
    // The texts the main window's controls were given so far, in order; throws as ListItems does.
    std::vector<TextSet> TextsSet() const;

    // Waits until the program ends or timeoutMs passes, then tells what it showed. Throws
    // std::runtime_error when the program ended without the recorder having run in it.
    RunRecord WatchUntilExit(DWORD timeoutMs) const;

private:
    ZemkoRun(UiRecorderHook recorder, LaunchedProcess process, std::wstring recordPath)
        : recordPath_(std::move(recordPath))
        , recorder_(std::move(recorder))
        , process_(std::move(process))
    {
    }

    // The record so far, from a recorder known to run.
    UiRecord RecordSoFar() const;

    std::wstring recordPath_;
    UiRecorderHook recorder_;  // before process_: unhooked once the program is gone
    LaunchedProcess process_;
};

}  // namespace zemko_e2e
