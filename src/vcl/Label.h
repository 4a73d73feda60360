// A line of static text on a form, sized to fit its text.
#pragma once

#include "vcl/WinControl.h"

class TLabel : public TWinControl {
public:
    TLabel(TForm& parent, const TControlDescription& description);

private:
    void FitToText();
};
