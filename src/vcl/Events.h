// The event types that components fire and that the forms' handlers implement.
#pragma once

#include <windows.h>

#include <functional>

// Root of everything that can be the sender of an event.
class TObject {
public:
    virtual ~TObject() = default;
};

// The modifier keys held down with a key.
struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
// The character as WM_CHAR carries it: one UTF-16 unit, a character outside the Basic
// Multilingual Plane coming as two presses.
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;
