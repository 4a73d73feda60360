/*
 * Writes the configuration, starts the program with a path for its UI record, waits for the first
 * list item and takes the figure from two times in that record.
 */
#include "inside_run.h"

#include "config_file.h"

#include "driver/ui_record_reader.h"
#include "driver/zemko_run.h"

#include <windows.h>

#include <stdexcept>

namespace zemko_bench {

double FirstMessageToFirstLineMs(const std::wstring& zemko, const std::wstring& folder,
                                 const std::vector<std::string>& configLines, double timeoutMs)
{
    WriteConfig(folder, configLines);
    const std::wstring recordPath = folder + L"\\ui-record.txt";
    // A record left by an earlier run in this folder must not pass for this run's.
    DeleteFileW(recordPath.c_str());
    zemko_e2e::LaunchRequest request;
    request.program = zemko;
    request.folder = folder;
    const zemko_e2e::ZemkoRun run = zemko_e2e::ZemkoRun::Start(request, recordPath);
    if (!run.WaitForListItems(1, static_cast<DWORD>(timeoutMs))) {
        throw std::runtime_error("Zemko listed no line from inside within the run's time");
    }
    const zemko_e2e::UiRecord record = zemko_e2e::ReadUiRecord(recordPath);
    // front() needs a recorded line, so the record is read only after the wait has seen an item.
    return static_cast<double>(record.lines.front().addedAtMs - record.startedAtMs);
}

}  // namespace zemko_bench
