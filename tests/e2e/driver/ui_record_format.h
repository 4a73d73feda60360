// The record the UI recorder (ui_recorder.cpp) writes inside Zemko's process and the driver reads
// (ui_record_reader.cpp): one event a line, in UTF-8, fields separated by tabs, each line ending
// with CR LF. The first two fields are the kind of event and its time, in ms since 1601, UTC:
//   R <time>                        the recorder runs in the process (its first event)
//   A <time> <index> <text>         the main window's list got a line at that index
//   D <time> <index>                the list lost the line at that index
//   C <time>                        the list was emptied
//   W <time> <window> <class>       a top-level window of the process became visible (the
//                                   window's handle as a decimal number)
//   T <time> <window> <text>        a control of the main window was given that text
//                                   (WM_SETTEXT), the control's handle as a decimal number
// The text is the last field and may hold tabs; backslash, CR and LF are written as \\, \r, \n.
#pragma once

namespace zemko_e2e {

// Names the record file in the environment Zemko is started with.
constexpr wchar_t kUiRecordVariable[] = L"ZEMKO_UI_RECORD";

// The hook procedure the recorder DLL exports, undecorated in both builds.
constexpr char kUiRecorderProcName[] = "RecordUiMessage";
constexpr wchar_t kUiRecorderDllName[] = L"zemko_ui_recorder.dll";

constexpr char kRecorderRuns = 'R';
constexpr char kLineAdded = 'A';
constexpr char kLineDeleted = 'D';
constexpr char kListCleared = 'C';
constexpr char kWindowShown = 'W';
constexpr char kTextSet = 'T';

}  // namespace zemko_e2e
