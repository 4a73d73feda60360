#include "driver/zemko_run.h"

#include "driver/clock.h"
#include "driver/remote_window.h"
#include "driver/wait.h"

namespace zemko_e2e {

namespace {

HWND WaitForWindow(DWORD timeoutMs, HWND (ZemkoRun::*find)() const, const ZemkoRun& run)
{
    HWND found = nullptr;
    WaitUntil(timeoutMs, [&] { return (found = (run.*find)()) != nullptr; });
    return found;
}

void AppendLines(const std::vector<std::wstring>& items, std::vector<ListLine>& lines)
{
    const std::int64_t now = NowMs();
    for (const std::wstring& item : items) {
        lines.push_back(ListLine{item, now});
    }
}

void AddClassesOfVisibleWindows(DWORD processId, std::set<std::wstring>& classes)
{
    for (HWND window : TopLevelWindowsOf(processId)) {
        if (IsWindowVisible(window)) {
            classes.insert(ClassNameOf(window));
        }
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
    std::vector<std::wstring> texts;
    for (const ListLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

HWND ZemkoRun::MainWindow() const
{
    return FindVisibleTopLevel(process_.Id(), L"TForm1");
}

HWND ZemkoRun::UsageWindow() const
{
    return FindVisibleTopLevel(process_.Id(), L"TForm2");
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

std::vector<std::wstring> ZemkoRun::ListItems(size_t first) const
{
    HWND list = ListBox();
    return list ? ListBoxItems(list, first).value_or(std::vector<std::wstring>{})
                : std::vector<std::wstring>{};
}

bool ZemkoRun::WaitForListItems(size_t count, DWORD timeoutMs) const
{
    return WaitUntil(timeoutMs, [&] { return ListItems().size() >= count; });
}

RunRecord ZemkoRun::WatchUntilExit(DWORD timeoutMs) const
{
    RunRecord record;
    record.exited = WaitUntil(timeoutMs, [&] {
        if (!process_.IsRunning()) {
            return true;
        }
        record.mainWindowSeen = record.mainWindowSeen || MainWindow() != nullptr;
        record.usageWindowSeen = record.usageWindowSeen || UsageWindow() != nullptr;
        // Only the lines not seen yet: the list only grows, and reading it all each time would let
        // the last lines of a quick run go by unseen.
        AppendLines(ListItems(record.lines.size()), record.lines);
        for (HWND box : MessageBoxes()) {
            record.messageBoxes.insert(box);
        }
        AddClassesOfVisibleWindows(process_.Id(), record.windowClasses);
        return false;
    });
    record.exitCode = process_.ExitCode();
    return record;
}

}  // namespace zemko_e2e
