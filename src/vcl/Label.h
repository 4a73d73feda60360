// A line of static text on a form, sized to fit its text.
#pragma once

#include "vcl/Control.h"

class TLabel : public TControl {
public:
    TLabel(TForm& parent, const TControlDescription& description);

    void LayOut(const TForm& parent) override;
    void FormShowing() override;

private:
    void FitToText();

    bool fitted_ = false;
};
