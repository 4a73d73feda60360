// A line of static text on a form, sized to fit its text.
#pragma once

#include "vcl/Control.h"

#include <string>

class TLabel : public TControl {
public:
    TLabel(TForm& parent, const TControlDescription& description);

    // The new text, the label made as large as it; the same text again changes nothing, so
    // that a caption set at every tick does not repaint the window.
    void SetCaption(const std::string& caption);

    void LayOut(const TForm& parent) override;
    void FormPainted() override;

private:
    void FitToText();

    bool fitted_ = false;
    std::string caption_;
};
