#include "core/StartupCommand.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view Blanks = " \t";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view WithoutLeadingBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// A name without a folder or a drive, which Windows looks for in the system folders.
bool IsBareName(const std::string& path)
{
    return path.find_first_of("\\/:") == std::string::npos;
}

// The program as TStartupCommand holds it, when `written` names an existing file.
std::optional<std::string> ExistingProgram(std::string_view written, const TProgramLookup& lookup)
{
    const std::string expanded = lookup.Expand(written);
    if (expanded.empty()) {
        return std::nullopt;
    }
    if (IsBareName(expanded)) {
        return lookup.SearchSystemFolders(expanded);
    }
    if (lookup.FileExists(expanded)) {
        return std::string(written);
    }
    return std::nullopt;
}

TCommandReading CommandOf(std::string program, std::string_view rest)
{
    return {TStartupCommand{std::move(program), std::string(WithoutLeadingBlanks(rest))}, {}};
}

TCommandReading NoCommand(TCommandFault fault)
{
    return {std::nullopt, fault};
}

TCommandReading QuotedCommand(std::string_view value, const TProgramLookup& lookup)
{
    const std::size_t closing = value.find('"', 1);
    if (closing == std::string_view::npos) {
        return NoCommand(TCommandFault::UnclosedQuote);
    }
    std::optional<std::string> program = ExistingProgram(value.substr(1, closing - 1), lookup);
    if (!program) {
        return NoCommand(TCommandFault::NoProgram);
    }
    return CommandOf(std::move(*program), value.substr(closing + 1));
}

// Where the parts that may name the program end, shortest first: before each run of blanks, and
// at the value's end. None reaches past a quote, which no file name can hold.
std::vector<std::size_t> PartEnds(std::string_view value)
{
    const std::size_t quote = value.find('"');
    std::vector<std::size_t> ends;
    for (std::size_t end = 1; end <= value.size() && end <= quote; ++end) {
        const bool beforeBlankOrAtEnd = end == value.size() || IsBlank(value[end]);
        if (beforeBlankOrAtEnd && !IsBlank(value[end - 1])) {
            ends.push_back(end);
        }
    }
    return ends;
}

// The longest part wins, so that a file planted at a shorter one ("C:\Program.exe" beside
// "C:\Program Files\...") is never what is started in its place.
TCommandReading UnquotedCommand(std::string_view value, const TProgramLookup& lookup)
{
    const std::vector<std::size_t> ends = PartEnds(value);
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        if (std::optional<std::string> program = ExistingProgram(value.substr(0, *end), lookup)) {
            return CommandOf(std::move(*program), value.substr(*end));
        }
    }
    return NoCommand(TCommandFault::NoProgram);
}

}  // namespace

TCommandReading ReadRunCommand(std::string_view value, const TProgramLookup& lookup)
{
    const std::string_view command = WithoutLeadingBlanks(value);
    if (command.empty()) {
        return NoCommand(TCommandFault::Empty);
    }
    return command.front() == '"' ? QuotedCommand(command, lookup) : UnquotedCommand(command, lookup);
}

std::string ConfigLineFor(const TStartupCommand& command)
{
    std::string line = "\"" + command.Program + "\"";
    if (!command.Arguments.empty()) {
        line += " " + command.Arguments;
    }
    return line;
}
