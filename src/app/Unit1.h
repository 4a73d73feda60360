// The main window, and the run it carries out: each entry started from its own folder, when its
// turn comes, and recorded in ListBox1; the line under the list says what the next start waits
// for. The run's rules are TRunSequence's: this window turns its steps into starts, lines, the
// status line and Timer1's next tick.
#pragma once

#include "core/RunSequence.h"
#include "core/TakeOver.h"
#include "vcl/Form.h"
#include "vcl/HandOver.h"
#include "vcl/Label.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"

#include <memory>
#include <optional>

class TForm1 : public TForm {
public:
    explicit TForm1(TApplication& owner);

    TLabel Label1;
    TListBox ListBox1;
    TLabel Label2;
    std::optional<TLabel> Label3;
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

    // The entries still to start, and the rules of the run.
    std::unique_ptr<TRunSequence> RunList;
    // What the entry started last handed over to: its readiness paces a run by readiness, its
    // end holds a "/WAIT".
    THandOver LastProgram;

    void LaunchProgram(const TRunEntry& entry);
    void RunNext();
    void LoadRunList();
    TRunLook LookAtTheMachine();
    void ShowWait(const TRunStep& wait);
    void ShowStatus(const std::string& status);
    void ChangeWindowsStartup(TStartupAction action);
};

extern TForm1* Form1;
