// A push button.
#pragma once

#include "vcl/Control.h"

class TButton : public TControl {
public:
    TButton(TForm& parent, const TControlDescription& description);

    TNotifyEvent OnClick;

    void Notify(WORD code) override;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
