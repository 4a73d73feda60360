// A child control of a form: a label, a list box, a button.
#pragma once

#include "vcl/Description.h"
#include "vcl/WinControl.h"

class TForm;

class TControl : public TWinControl {
public:
    // Places the control and makes its font from its description, at its form's DPI: once more
    // whenever the form moves to a monitor of another scale.
    virtual void LayOut(const TForm& parent);
    // Called each time its form has painted, once the form's own paint handler has run.
    virtual void FormPainted() {}

protected:
    TControl(TForm& parent, const TControlDescription& description);

    // Builds the control in `parent` from its description: its bounds scaled as the form is,
    // the form's font unless it has its own, and the next place in the form's tab order. Called
    // by the derived control's constructor, so that the control's own handling sees its window
    // from the start.
    void CreateControl(TForm& parent, const char* className, DWORD style, DWORD exStyle = 0);

    const TControlDescription& Description() const { return description_; }

private:
    void UseFontAt(const TForm& parent);

    const TControlDescription& description_;
};
