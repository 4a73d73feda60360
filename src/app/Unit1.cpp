#include "Unit1.h"

#include "Unit1Description.h"
#include "Unit2.h"
#include "core/AsciiCase.h"
#include "core/IntConvert.h"
#include "core/PathParts.h"
#include "core/StringList.h"
#include "vcl/Application.h"
#include "vcl/Files.h"
#include "vcl/Process.h"

#include <cstdint>
#include <memory>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

// The entries still to start, oldest first.
std::unique_ptr<TStringList> RunList;

const std::string ConfigFileName = "Zemko.CFG";

// The pause that an interval option asks for. The timer takes 0 for "never tick", so a pause
// of 0 is made the shortest period the system has.
std::uint32_t IntervalFromOption(std::string_view option)
{
    const auto milliseconds = static_cast<std::uint32_t>(StrToInt(option));
    return milliseconds == 0 ? USER_TIMER_MINIMUM : milliseconds;
}

std::string LaunchLine(const std::string& entry, unsigned long startError)
{
    if (startError == 0) {
        return entry;
    }
    return entry + " Start failed (error " + std::to_string(startError) + ")";
}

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

void TForm1::LoadRunList()
{
    RunList = std::make_unique<TStringList>();
    const std::vector<std::string> arguments = ProgramArguments();
    if (!arguments.empty()) {
        for (const std::string& argument : arguments) {
            AddRunItem(UpperCase(argument));
        }
    } else if (FileExists(ConfigFileName)) {
        TStringList lines;
        LoadFromFile(lines, ConfigFileName);
        // Moved, not copied: a file of many entries is held once.
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            if (!lines[i].empty()) {
                AddRunItem(std::move(lines[i]));
            }
        }
    }
    if (RunList->Empty()) {
        Hide();
        Form2->Show();
    } else {
        // Only now, so that the last interval option applies to the whole run.
        Timer1.SetEnabled(true);
    }
}

void TForm1::AddRunItem(std::string item)
{
    if (item.starts_with('/')) {
        Timer1.SetInterval(IntervalFromOption(std::string_view(item).substr(1)));
    } else {
        RunList->Add(std::move(item));
    }
}

void TForm1::Timer1Timer(TObject* /*Sender*/)
{
    if (!Paused) {
        RunNext();
    }
}

void TForm1::RunNext()
{
    if (!RunList || RunList->Empty()) {
        Timer1.SetEnabled(false);
        RunList.reset();
        Application().Terminate();
        return;
    }
    const std::string entry = UpperCase((*RunList)[0]);
    // Taken off first: an entry whose start fails is not tried again.
    RunList->Delete(0);
    LaunchProgram(entry);
    Timer1.SetEnabled(true);
}

void TForm1::LaunchProgram(const std::string& entry)
{
    if (!FileExists(entry)) {
        ListBox1.Items.Add(entry + " Non exists");
        return;
    }
    // Resolved before the change of folder, so that the file started is the file found.
    const std::string program = ExpandFileName(entry);
    const std::string programFolder = ExtractFilePath(entry);
    const bool changesFolder = !programFolder.empty();
    const std::string launcherFolder = GetCurrentDir();
    if (changesFolder) {
        SetCurrentDir(programFolder);
    }
    ListBox1.Items.Add(LaunchLine(entry, StartProgram(program)));
    if (changesFolder) {
        SetCurrentDir(launcherFolder);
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
