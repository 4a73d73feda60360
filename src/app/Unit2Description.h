// The usage window, shown when there is nothing to start.
#pragma once

#include "vcl/Description.h"

inline const TFormDescription Form2Description{
    .ClassName = "TForm2",
    .Caption = "Informations",
    .Border = TBorderStyle::Sizeable,
    .SizeIsClient = false,
    .Width = 400,
    .Height = 136,
    .Left = 357,
    .Top = 230,
    .Position = TPosition::Designed,
    .StayOnTop = TStayOnTop::WhileActive,
    .Visible = false,
    .Font = TFontDescription{.Name = "MS Sans Serif", .Height = 11},
    .IconId = 0,
};

inline const TControlDescription Form2Label1{
    .Name = "Label1",
    .Left = 56,
    .Top = 16,
    .Width = 289,
    .Height = 16,
    .Caption = "Usage : ZEMKO Prog1 Prog2 Prog3 /1000",
    .Font = TFontDescription{.Name = "MS Sans Serif", .Height = 13, .Bold = true},
};

inline const TControlDescription Form2Label2{
    .Name = "Label2",
    .Left = 16,
    .Top = 40,
    .Width = 347,
    .Height = 15,
    .Caption = "Run Prog1 Delay 1000ms Run Prog2 delay 1000ms Run Prog3",
    .Font = TFontDescription{.Name = "Arial", .Height = 12, .Color = clNavy, .CharSet = ANSI_CHARSET},
};

inline const TControlDescription Form2Button1{
    .Name = "Button1",
    .Left = 152,
    .Top = 72,
    .Width = 75,
    .Height = 25,
    .Caption = "OK",
};
