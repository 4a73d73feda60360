#include "Unit1.h"

#include "Unit1Description.h"
#include "Unit2.h"
#include "core/StringList.h"
#include "vcl/Application.h"
#include "vcl/EntryStart.h"
#include "vcl/Environment.h"
#include "vcl/Files.h"
#include "vcl/Network.h"
#include "vcl/Process.h"
#include "vcl/SystemTimes.h"
#include "vcl/WindowsStartup.h"

#include <algorithm>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

const std::string ConfigFileName = "Zemko.CFG";

}  // namespace

TForm1::TForm1(TApplication& owner)
    : TForm(owner, Form1Description),
      Label1(*this, Form1Label1),
      ListBox1(*this, Form1ListBox1),
      Label2(*this, Form1Label2),
      Timer1(owner)
{
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnPaint = [this](TObject* sender) { FormPaint(sender); };
    OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnKeyPress = [this](TObject* sender, wchar_t& key) { FormKeyPress(sender, key); };
    ListBox1.OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) {
        ListBox1KeyDown(sender, key, shift);
    };
    Timer1.OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
    Loaded();
}

void TForm1::FormCreate(TObject* /*Sender*/)
{
    Started = false;
    Paused = false;
}

// The start-up runs at the first paint, once both windows exist. One that fails is reported
// once and ends the program, rather than being tried again at every repaint.
void TForm1::FormPaint(TObject* /*Sender*/)
{
    if (Started) {
        return;
    }
    Started = true;
    try {
        LoadRunList();
    } catch (const std::exception& error) {
        Application().ShowException(error);
        Application().Terminate();
    }
}

// The timer goes on only once every item is read, so that the last option of each kind applies
// to the whole run.
void TForm1::LoadRunList()
{
    const std::vector<std::string> arguments = ProgramArguments();
    if (const std::optional<TStartupAction> action = StartupActionOf(arguments)) {
        ChangeWindowsStartup(*action);
        return;
    }
    const TRunItemSource source = arguments.empty() ? TRunItemSource::ConfigFile : TRunItemSource::CommandLine;
    RunList = std::make_unique<TRunSequence>(source, ExpandEnvironmentNames);
    if (!arguments.empty()) {
        for (const std::string& argument : arguments) {
            RunList->Add(argument);
        }
    } else if (FileExists(ConfigFileName)) {
        TStringList lines;
        LoadFromFile(lines, ConfigFileName);
        // Moved, not copied: a file of many entries is held once.
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            RunList->Add(std::move(lines[i]));
        }
    }
    if (RunList->Empty()) {
        Hide();
        Form2->Show();
        return;
    }
    ShowWait(RunList->Begin(LookAtTheMachine()));
    Timer1.SetEnabled(true);
}

// A takeover or a giving back starts nothing: its report stays in the window until the user
// closes it.
void TForm1::ChangeWindowsStartup(TStartupAction action)
{
    Label2.SetCaption("Windows' startup");
    TWindowsStartup startup(GetCurrentDir());
    const TStartupReport report =
        action == TStartupAction::TakeOver ? TakeOverStartup(startup) : GiveStartupBack(startup);
    for (const std::string& line : report.Lines) {
        ListBox1.Items.Add(line);
    }
    ListBox1.ScrollToWidestLine();
    ShowStatus(report.Status);
}

void TForm1::Timer1Timer(TObject* /*Sender*/)
{
    if (!Paused) {
        RunNext();
    }
}

// One look at the machine, and the steps it leads to.
void TForm1::RunNext()
{
    RunList->Look(LookAtTheMachine());
    const TRunsAlready runsAlready = [](const TRunEntry& entry) { return EntryRunsAlready(entry.Program); };
    const TNetworkUp networkUp = [] { return MachineHasNetwork(); };
    for (;;) {
        const TRunStep step = RunList->Next(runsAlready, networkUp);
        switch (step.Kind) {
        case TRunStepKind::AlreadyRunning:
            ListBox1.Items.Add(step.Line);
            continue;
        case TRunStepKind::Start:
            LaunchProgram(step.Entry);
            if (step.LookWhenReadyWithinMs) {
                LastProgram.PostWhenReported(Timer1.TickRequest(), *step.LookWhenReadyWithinMs, SettledLookMs);
            }
            ShowWait(RunList->Started({static_cast<bool>(LastProgram.Reported()), TickCountMs()}));
            return;
        case TRunStepKind::Wait:
        case TRunStepKind::Close:
            ShowWait(step);
            return;
        case TRunStepKind::End:
            Timer1.SetEnabled(false);
            RunList.reset();
            Application().Terminate();
            return;
        }
    }
}

// The list shows the whole entry; a command line's program is started as any entry is, its
// arguments handed on as written.
void TForm1::LaunchProgram(const TRunEntry& entry)
{
    LastProgram = THandOver();
    const TStartOptions options{entry.Options.Minimized, entry.Options.LowPriority};
    StartFromItsFolder(entry.Program, entry.Arguments, options, [this, &entry](TEntryStart start) {
        LastProgram = std::move(start.Program);
        ListBox1.Items.Add(StartLine(entry.Text, start.Found, start.Error));
    });
}

// Only what the run reads is looked at: the processors and the program's readiness in a run
// paced by readiness (its processor time once it is ready), a program's end while one holds the
// run.
TRunLook TForm1::LookAtTheMachine()
{
    TRunLook look;
    look.NowMs = TickCountMs();
    if (RunList->PacedByReadiness()) {
        look.Processors = SystemProcessorTimes();
        look.ProgramReady = LastProgram.Ready();
        if (look.ProgramReady) {
            look.ProgramTime = LastProgram.ProcessorTime();
        }
    }
    if (RunList->WaitsForAnEnd()) {
        look.ProgramEnded = HasEnded(LastProgram.Reported());
    }
    return look;
}

// The timer takes 0 for "never tick": a look wanted at once comes at the system's shortest
// period.
void TForm1::ShowWait(const TRunStep& wait)
{
    ShowStatus(wait.Status);
    Timer1.SetInterval(std::max<std::uint32_t>(wait.LookAgainMs, USER_TIMER_MINIMUM));
}

// The status line is made at the first text it shows, so that a run that never waits for
// anything but its pauses keeps the window as it always was.
void TForm1::ShowStatus(const std::string& status)
{
    if (!Label3 && !status.empty()) {
        Label3.emplace(*this, Form1Label3);
    }
    if (Label3) {
        Label3->SetCaption(status);
    }
}

// Home asks before stopping; while the question is open, Paused keeps the ticks from starting
// anything.
void TForm1::FormKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/)
{
    Paused = Key == VK_HOME;
    if (!Paused) {
        return;
    }
    if (Application().MessageBox("Confirm Stop Process", "Stop Zemko", MB_OKCANCEL) == IDOK) {
        Timer1.SetEnabled(false);
        Application().Terminate();
    } else {
        Paused = false;
    }
}

void TForm1::FormKeyPress(TObject* /*Sender*/, wchar_t& Key)
{
    Paused = Key == L'$';
}

void TForm1::ListBox1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift)
{
    FormKeyDown(Sender, Key, Shift);
}
