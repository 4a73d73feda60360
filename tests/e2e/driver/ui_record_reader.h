// What Zemko showed, as the UI recorder wrote it down inside Zemko's process (see
// ui_record_format.h): the main window's list line by line and the windows that appeared.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zemko_e2e {

// A line of the main window's list and when the list got it.
struct ListLine {
    std::wstring text;
    std::int64_t addedAtMs = 0;
};

// A top-level window of the program that became visible, and when.
struct ShownWindow {
    HWND window = nullptr;
    std::wstring className;
    std::int64_t atMs = 0;
};

// A text a control of the main window was given, and when.
struct TextSet {
    HWND control = nullptr;
    std::wstring text;
    std::int64_t atMs = 0;
};

struct UiRecord {
    bool recorderRan = false;  // false: nothing below can be trusted to be complete
    std::int64_t startedAtMs = 0;  // when the recorder first ran: the program's first message
    std::vector<ListLine> lines;  // the list as it stood after the last event
    std::vector<ShownWindow> shownWindows;  // in the order they appeared
    std::vector<TextSet> textsSet;  // in the order they were set
};

// Reads the record as far as it is written; an empty record when there is no file yet. Throws
// std::runtime_error on a line the recorder cannot have written.
UiRecord ReadUiRecord(const std::wstring& path);

}  // namespace zemko_e2e
