// Under Wine each Windows process is also a Linux process, whose processor time Linux counts in
// /proc/PID/stat (Z:\proc to a Windows program). The bench reads a launcher's CPU time there:
// Wine's GetProcessTimes for another process does not give it (over a launcher's ten-second wait
// between two starts it read 130 to 210 ms, where Linux counted 0 to 10 ms, for either launcher).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zemko_bench {

// Linux counts processor time in hundredths of a second: the least a reading can tell apart.
inline constexpr double CpuClockReadingMs = 10;

// The user and system time in a /proc/PID/stat line, in ms; nullopt when the line is not one.
std::optional<double> StatCpuMs(std::string_view statLine);
// The process's name in such a line, between its first '(' and its last ')'.
std::optional<std::string> StatName(std::string_view statLine);

class LinuxProcess {
public:
    // The live process that Wine named after `image`'s file name (Linux keeps 15 characters of
    // it); none unless there is exactly one, or outside Wine.
    static std::optional<LinuxProcess> Named(const std::wstring& image);

    // Its CPU time so far; nullopt once it is gone.
    std::optional<double> CpuMs() const;

private:
    explicit LinuxProcess(std::wstring statPath) : statPath_(std::move(statPath)) {}

    std::wstring statPath_;
};

}  // namespace zemko_bench
