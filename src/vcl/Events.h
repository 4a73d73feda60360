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
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
