#include "vcl/Control.h"

#include "vcl/Form.h"

TControl::TControl(TForm& parent) : TWinControl(parent.Exceptions()) {}

void TControl::CreateControl(TForm& parent, const TControlDescription& description,
                             const char* className, DWORD style, DWORD exStyle)
{
    const RECT bounds = parent.ScaledBounds(description);
    CreateSubclassedControl(exStyle, className, description.Caption, WS_CHILD | WS_VISIBLE | style,
                            bounds, parent.Handle());
    UseFont(description.Font.value_or(parent.Description().Font), parent.PixelsPerInch());
    parent.AddControl(*this);
}
