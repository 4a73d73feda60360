#include "vcl/Control.h"

#include "vcl/Form.h"

TControl::TControl(TForm& parent, const TControlDescription& description)
    : TWinControl(parent.Exceptions()), description_(description)
{
}

void TControl::CreateControl(TForm& parent, const char* className, DWORD style, DWORD exStyle)
{
    const DWORD visible = description_.Visible ? WS_VISIBLE : 0;
    CreateSubclassedControl(exStyle, className, description_.Caption, WS_CHILD | visible | style,
                            parent.ScaledBounds(description_), parent.Handle());
    UseFontAt(parent);
    parent.AddControl(*this);
}

void TControl::LayOut(const TForm& parent)
{
    SetBounds(parent.ScaledBounds(description_));
    UseFontAt(parent);
}

void TControl::UseFontAt(const TForm& parent)
{
    UseFont(description_.Font.value_or(parent.Description().Font), parent.PixelsPerInch());
}

void TControl::Show()
{
    ShowWindow(Handle(), SW_SHOWNA);
}
