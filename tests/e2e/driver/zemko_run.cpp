#include "driver/zemko_run.h"

#include <stdexcept>

#include "driver/remote_window.h"
#include "driver/text.h"
#include "driver/ui_record_format.h"
#include "driver/wait.h"
#include "driver/zemko_windows.h"

namespace zemko_e2e {

namespace {

HWND WaitForWindow(DWORD timeoutMs, HWND (ZemkoRun::*find)() const, const ZemkoRun& run)
{
    HWND found = nullptr;
    WaitUntil(timeoutMs, [&] { return (found = (run.*find)()) != nullptr; });
    return found;
}

std::vector<std::wstring> TextsOf(const std::vector<ListLine>& lines)
{
    std::vector<std::wstring> texts;
    for (const ListLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

void NoteShownWindows(const std::vector<ShownWindow>& shown, RunRecord& record)
{
    for (const ShownWindow& window : shown) {
        const auto is = [&](std::wstring_view className) {
            return EqualsIgnoringAsciiCase(window.className, className);
        };
        if (is(L"#32770")) {
            record.messageBoxes.insert(window.window);
        }
        record.mainWindowSeen = record.mainWindowSeen || is(kMainWindowClass);
        record.usageWindowSeen = record.usageWindowSeen || is(kUsageWindowClass);
        record.windowClasses.insert(window.className);
    }
}

HWND FirstMessageBox(const ZemkoRun& run)
{
    const std::vector<HWND> boxes = run.MessageBoxes();
    return boxes.empty() ? nullptr : boxes.front();
}

}  // namespace

std::vector<std::wstring> RunRecord::Texts() const
{
    return TextsOf(lines);
}

ZemkoRun ZemkoRun::Start(LaunchRequest request, std::wstring recordPath)
{
    request.environment.push_back({kUiRecordVariable, recordPath});
    request.suspended = true;
    LaunchedProcess process = LaunchedProcess::Start(request);
    UiRecorderHook recorder(process.MainThreadId());
    process.Resume();
    return ZemkoRun(std::move(recorder), std::move(process), std::move(recordPath));
}

HWND ZemkoRun::MainWindow() const
{
    return FindVisibleTopLevel(process_.Id(), kMainWindowClass);
}

HWND ZemkoRun::UsageWindow() const
{
    return FindVisibleTopLevel(process_.Id(), kUsageWindowClass);
}

HWND ZemkoRun::ListBox() const
{
    HWND main = MainWindow();
    return main ? FindChild(main, L"ListBox") : nullptr;
}

HWND ZemkoRun::WaitForMainWindow(DWORD timeoutMs) const
{
    return WaitForWindow(timeoutMs, &ZemkoRun::MainWindow, *this);
}

HWND ZemkoRun::WaitForUsageWindow(DWORD timeoutMs) const
{
    return WaitForWindow(timeoutMs, &ZemkoRun::UsageWindow, *this);
}

std::vector<HWND> ZemkoRun::MessageBoxes() const
{
    return MessageBoxesOf(process_.Id());
}

HWND ZemkoRun::WaitForMessageBox(DWORD timeoutMs) const
{
    HWND found = nullptr;
    WaitUntil(timeoutMs, [&] { return (found = FirstMessageBox(*this)) != nullptr; });
    return found;
}

UiRecord ZemkoRun::RecordSoFar() const
{
    UiRecord record = ReadUiRecord(recordPath_);
    if (!record.recorderRan) {
        throw std::runtime_error("the UI recorder has not run in Zemko's process: there is no "
                                 "record of what it showed");
    }
    return record;
}

std::vector<std::wstring> ZemkoRun::ListItems() const
{
    return TextsOf(RecordSoFar().lines);
}

bool ZemkoRun::WaitForListItems(size_t count, DWORD timeoutMs) const
{
    return WaitUntil(timeoutMs, [&] { return ReadUiRecord(recordPath_).lines.size() >= count; });
}

std::vector<TextSet> ZemkoRun::TextsSet() const
{
    return RecordSoFar().textsSet;
}

RunRecord ZemkoRun::WatchUntilExit(DWORD timeoutMs) const
{
    RunRecord record;
    record.exited = process_.WaitForExit(timeoutMs);
    record.exitCode = process_.ExitCode();
    const UiRecord shown = RecordSoFar();
    record.startedAtMs = shown.startedAtMs;
    record.lines = shown.lines;
    record.textsSet = shown.textsSet;
    NoteShownWindows(shown.shownWindows, record);
    return record;
}

}  // namespace zemko_e2e
