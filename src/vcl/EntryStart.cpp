#include "vcl/EntryStart.h"

#include "core/PathParts.h"
#include "vcl/Files.h"
#include "vcl/Process.h"
#include "vcl/RunningPrograms.h"
#include "vcl/ShellLink.h"

#include <optional>
#include <utility>

namespace {

// The current folder, changed for a while. Going back may fail as entering did, which Back
// reports; once an exception is on its way, a failure to go back can only be left unsaid.
class TFolderChange {
public:
    explicit TFolderChange(const std::string& folder) : before_(GetCurrentDir()) { SetCurrentDir(folder); }
    ~TFolderChange()
    {
        if (!back_) {
            try {
                SetCurrentDir(before_);
            } catch (...) {
            }
        }
    }
    TFolderChange(const TFolderChange&) = delete;
    TFolderChange& operator=(const TFolderChange&) = delete;

    void Back()
    {
        back_ = true;
        SetCurrentDir(before_);
    }

private:
    std::string before_;
    bool back_ = false;
};

// The program's full path, resolved before any change of folder, so that the file started is
// the file found.
std::optional<std::string> FoundFile(const std::string& file)
{
    if (!FileExists(file)) {
        return std::nullopt;
    }
    return ExpandFileName(file);
}

TEntryStart Start(const std::string& program, const std::string& arguments, const TStartOptions& options)
{
    TStartedProgram started = StartProgram(program, arguments, options);
    const unsigned long error = started.Error;
    return {true, error, THandOver(std::move(started))};
}

}  // namespace

void StartFromItsFolder(const std::string& file, const std::string& arguments, const TStartOptions& options,
                        const TTakeStart& take)
{
    const std::optional<std::string> program = FoundFile(file);
    if (!program) {
        take({});
        return;
    }
    const std::string folder = ExtractFilePath(file);
    if (folder.empty()) {
        take(Start(*program, arguments, options));
        return;
    }
    TFolderChange change(folder);
    take(Start(*program, arguments, options));
    change.Back();
}

bool EntryRunsAlready(const std::string& file)
{
    const std::optional<std::string> path = FoundFile(file);
    if (!path) {
        return false;
    }
    if (!IsShortcutFileName(*path)) {
        return RunsInThisSession(*path);
    }
    const std::optional<std::string> target = ShortcutTarget(*path);
    return target && RunsInThisSession(*target);
}
