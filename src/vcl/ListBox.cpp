#include "vcl/ListBox.h"

#include "core/Exceptions.h"
#include "vcl/Dpi.h"
#include "vcl/Form.h"
#include "vcl/WideText.h"

TListBox::TListBox(TForm& parent, const TControlDescription& description)
    : TControl(parent, description)
{
    CreateControl(parent, "LISTBOX",
                  WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                  WS_EX_CLIENTEDGE);
    UseItemHeight(parent.PixelsPerInch());
}

void TListBox::LayOut(const TForm& parent)
{
    TControl::LayOut(parent);
    UseItemHeight(parent.PixelsPerInch());
}

void TListBox::UseItemHeight(int dpi)
{
    if (Description().ItemHeight > 0) {
        SendMessageW(Handle(), LB_SETITEMHEIGHT, 0,
                     MAKELPARAM(ScaleToDpi(Description().ItemHeight, dpi), 0));
    }
}

void TListBoxItems::Add(const std::string& line)
{
    const std::wstring text = Widen(line);
    const LRESULT index =
        SendMessageW(owner_.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index == LB_ERR || index == LB_ERRSPACE) {
        throw EOutOfResources("Impossible d'insérer une ligne");
    }
}

int TListBoxItems::Count() const
{
    return static_cast<int>(SendMessageW(owner_.Handle(), LB_GETCOUNT, 0, 0));
}
