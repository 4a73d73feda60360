// The main window as it is laid out: the run's record under a banner.
#pragma once

#include "res/version.h"
#include "vcl/Description.h"

inline const TFormDescription Form1Description{
    .ClassName = "TForm1",
    .Caption = "ZEMKO",
    .Border = TBorderStyle::Dialog,
    .SizeIsClient = true,
    .Width = 443,
    .Height = 251,
    .Left = 266,
    .Top = 154,
    .Position = TPosition::ScreenCenter,
    .StayOnTop = TStayOnTop::Always,
    .Visible = true,
    .Font = TFontDescription{.Name = "MS Sans Serif", .Height = 11},
    .IconId = IDI_FORM1,
};

inline const TControlDescription Form1Label1{
    .Name = "Label1",
    .Left = 24,
    .Top = 8,
    .Width = 281,
    .Height = 24,
    .Caption = "Zemko program launcher",
    .Font = TFontDescription{.Name = "MS Sans Serif", .Height = 19, .Bold = true},
};

inline const TControlDescription Form1ListBox1{
    .Name = "ListBox1",
    .Left = 16,
    .Top = 48,
    .Width = 409,
    .Height = 169,
    .ItemHeight = 13,
};

inline const TControlDescription Form1Label2{
    .Name = "Label2",
    .Left = 16,
    .Top = 32,
    .Width = 87,
    .Height = 13,
    .Caption = "Programs Running",
};

// What the next start waits for, under the list; made at the first text it shows (from the start
// of a run paced by readiness, at the first "/WAIT" of one paced by pauses), so that a run that
// waits only for its pauses keeps the window as it always was.
inline const TControlDescription Form1Label3{
    .Name = "Label3",
    .Left = 16,
    .Top = 221,
    .Width = 409,
    .Height = 13,
};
