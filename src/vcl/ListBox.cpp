#include "vcl/ListBox.h"

#include "core/Exceptions.h"
#include "vcl/DeviceContext.h"
#include "vcl/Dpi.h"
#include "vcl/Form.h"
#include "vcl/WideText.h"

#include <algorithm>
#include <string>

TListBox::TListBox(TForm& parent, const TControlDescription& description)
    : TControl(parent, description)
{
    CreateControl(parent, "LISTBOX",
                  WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                  WS_EX_CLIENTEDGE);
    UseItemHeight(parent.PixelsPerInch());
}

// The horizontal scroll bar shows only once a horizontal extent wider than the list is set, so a
// list that never asks for it looks as it always did.
void TListBox::LayOut(const TForm& parent)
{
    TControl::LayOut(parent);
    UseItemHeight(parent.PixelsPerInch());
    if (scrollsToWidestLine_) {
        ScrollToWidestLine();
    }
}

void TListBox::ScrollToWidestLine()
{
    scrollsToWidestLine_ = true;
    // A few pixels beyond the text, as the list draws its lines a little in from its edge.
    constexpr int Margin = 6;
    SendMessageW(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(WidestLine() + Margin), 0);
}

int TListBox::WidestLine() const
{
    const TWindowDC dc(Handle());
    const TSelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
    int widest = 0;
    const int count = static_cast<int>(SendMessageW(Handle(), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(Handle(), LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0) {
            continue;
        }
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const LRESULT got = SendMessageW(Handle(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        if (got > 0 && GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(got), &size)) {
            widest = std::max(widest, static_cast<int>(size.cx));
        }
    }
    return widest;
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
