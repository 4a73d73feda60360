// The UI recorder (ui_recorder.cpp) hooked into one thread of another process for as long as
// its owner lives. Windows, and Wine, load the recorder's DLL into that process and call it there
// after every message a window of the thread handled.
#pragma once

#include <windows.h>

#include "driver/unique_handle.h"

namespace zemko_e2e {

class UiRecorderHook {
public:
    // The DLL is taken from the driver's own folder. Throws std::runtime_error when it cannot be
    // loaded or the hook cannot be set.
    explicit UiRecorderHook(DWORD threadId);

private:
    UniqueModule recorder_;
    UniqueHook hook_;  // after recorder_: unhooked before the DLL is let go
};

}  // namespace zemko_e2e
