#include "vcl/Label.h"

#include "vcl/DeviceContext.h"
#include "vcl/Form.h"
#include "vcl/WideText.h"

#include <string>

namespace {

// The size of the label's text in its font, as one line.
SIZE TextExtent(HWND label)
{
    const int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(label, text.data(), length + 1)));

    SIZE extent{};
    const TWindowDC dc(label);
    const TSelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return extent;
}

}  // namespace

TLabel::TLabel(TForm& parent, const TControlDescription& description)
    : TControl(parent, description), caption_(description.Caption)
{
    CreateControl(parent, "STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX);
}

// Measuring the text loads its font: a form that stays hidden, such as one kept ready for a
// message, never pays for it, and a form that shows pays for it once it is on screen. The label
// paints after its form, so it paints at its new size.
void TLabel::FormPainted()
{
    if (!fitted_) {
        FitToText();
    }
}

void TLabel::SetCaption(const std::string& caption)
{
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    SetWindowTextW(Handle(), Widen(caption).c_str());
    FitToText();
}

void TLabel::LayOut(const TForm& parent)
{
    TControl::LayOut(parent);
    FitToText();
}

// A label is as large as its text, whatever the fonts the system has for the face asked for.
void TLabel::FitToText()
{
    const SIZE extent = TextExtent(Handle());
    SetWindowPos(Handle(), nullptr, 0, 0, extent.cx, extent.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fitted_ = true;
}
