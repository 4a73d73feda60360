// The main window, and the launch sequence it runs: one program started per tick of Timer1,
// each from its own folder, each recorded in ListBox1.
#pragma once

#include "vcl/Form.h"
#include "vcl/Label.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"

#include <string>

class TForm1 : public TForm {
public:
    explicit TForm1(TApplication& owner);

    TLabel Label1;
    TListBox ListBox1;
    TLabel Label2;
    TTimer Timer1;

    void FormPaint(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, wchar_t& Key);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListBox1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

private:
    bool Started = false;
    bool Paused = false;

    void LaunchProgram(const std::string& entry);
    void RunNext();
    void LoadRunList();
    void AddRunItem(std::string item);
};

extern TForm1* Form1;
