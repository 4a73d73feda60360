// Window descriptions: what a form and its components look like, kept as data beside each unit.
#pragma once

#include <windows.h>

#include <optional>

// A font by face, character height in pixels and weight. No colour means the system text colour.
struct TFontDescription {
    const char* Name = "MS Sans Serif";
    int Height = 11;
    bool Bold = false;
    std::optional<COLORREF> Color;
    BYTE CharSet = DEFAULT_CHARSET;
};

// The pixel density that window descriptions are designed at.
inline constexpr int DesignPixelsPerInch = 96;

inline constexpr COLORREF clNavy = RGB(0, 0, 128);

// A component's place and size in pixels from the top left corner of its form's client area.
// Every figure of a description, of a form as of a component, is a pixel at 96 dpi, scaled to
// the DPI of the form's window.
struct TControlDescription {
    const char* Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    const char* Caption = "";
    std::optional<TFontDescription> Font;  // none: the form's font
    int ItemHeight = 0;                    // list boxes only; 0 keeps the system's
    bool Visible = true;                   // false: made hidden, until the program shows it
};

enum class TBorderStyle {
    Dialog,    // fixed dialog frame, system menu with Move and Close only
    Sizeable,  // ordinary resizable frame with minimize, maximize and close boxes
};

enum class TPosition {
    Designed,      // at Left, Top
    ScreenCenter,  // centred on the screen at the first showing
};

enum class TStayOnTop {
    Never,
    WhileActive,  // an ordinary window while another application is active
    Always,       // also while another application is active
};

struct TFormDescription {
    const char* ClassName;
    const char* Caption;
    TBorderStyle Border;
    bool SizeIsClient;  // Width and Height give the client area rather than the outer frame
    int Width;
    int Height;
    int Left;
    int Top;
    TPosition Position;
    TStayOnTop StayOnTop;
    bool Visible;
    TFontDescription Font;
    int IconId;  // a resource id, or 0 to show the application icon
};
