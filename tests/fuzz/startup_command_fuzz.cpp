// Properties of ReadRunCommand and ConfigLineFor, on any bytes taken as a Run value, with a
// made-up lookup in which "%A%" expands to a folder, "%B%" to a bare name, a path exists when it
// ends with ".exe", and the search finds a bare name without an extension or ending with ".exe":
//  - an Empty or UnclosedQuote fault is what the value's first character after its blanks says;
//  - the lookup expands only the quoted name, or only parts that end before a blank or at the
//    end (none ending with a blank, none holding a quote), longest first, each once, all of them
//    for NoProgram and none after the one that names the program; each file check and search is
//    of the expansion just made, a search for a bare name only;
//  - the program is that part as written, or what the search found for it, and holds no quote;
//    the arguments are the value's tail after the program's blanks (or quote and blanks);
//  - ConfigLineFor's line is read by ParseRunItem, nothing expanded, as that program and those
//    arguments.
#include "core/RunItem.h"
#include "core/StartupCommand.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBare(std::string_view name)
{
    return name.find_first_of("\\/:") == std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view WithoutLeadingBlanks(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) {
        ++first;
    }
    return text.substr(first);
}

// What the made-up lookup was asked, in order.
struct TLookupLog {
    std::vector<std::string> Expanded;  // the texts handed to Expand
    std::string LastExpansion;
    // Per Expand call: whether a file check or a search followed, and with what answer.
    std::vector<bool> Checked;
    std::optional<std::string> LastFound;
    bool LastExists = false;
};

std::string ReplaceAll(std::string text, std::string_view name, std::string_view value)
{
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
        text.replace(at, name.size(), value);
    }
    return text;
}

TProgramLookup LoggingLookup(TLookupLog& log, std::string_view value)
{
    return {
        [&log, value](const std::string& path) {
            Require(!log.Checked.empty() && !log.Checked.back() && path == log.LastExpansion,
                    "a file check is of the expansion just made", value);
            Require(!IsBare(path), "a bare name is searched for, not checked", value);
            log.Checked.back() = true;
            log.LastExists = EndsWith(path, ".exe");
            log.LastFound.reset();
            return log.LastExists;
        },
        [&log](std::string_view text) {
            log.Expanded.emplace_back(text);
            log.Checked.push_back(false);
            log.LastExpansion = ReplaceAll(ReplaceAll(std::string(text), "%A%", "C:\\A"), "%B%", "notepad");
            return log.LastExpansion;
        },
        [&log, value](const std::string& name) -> std::optional<std::string> {
            Require(!log.Checked.empty() && !log.Checked.back() && name == log.LastExpansion,
                    "a search is of the expansion just made", value);
            Require(IsBare(name), "only a bare name is searched for", value);
            log.Checked.back() = true;
            log.LastExists = false;
            log.LastFound.reset();
            if (name.find('.') == std::string::npos) {
                log.LastFound = "C:\\Windows\\System32\\" + name + ".exe";
            } else if (EndsWith(name, ".exe")) {
                log.LastFound = "C:\\Windows\\System32\\" + name;
            }
            return log.LastFound;
        },
    };
}

// The parts of an unquoted value that may name its program, longest first.
std::vector<std::string_view> PlainParts(std::string_view command)
{
    const std::size_t quote = command.find('"');
    std::vector<std::string_view> parts;
    for (std::size_t end = command.size(); end > 0; --end) {
        if (end <= quote && !IsBlank(command[end - 1]) && (end == command.size() || IsBlank(command[end]))) {
            parts.push_back(command.substr(0, end));
        }
    }
    return parts;
}

void CheckAsked(std::string_view value, std::string_view command, const TCommandReading& reading,
                const TLookupLog& log)
{
    if (command.front() == '"') {
        const std::size_t closing = command.find('"', 1);
        Require(log.Expanded.size() == 1 && log.Expanded[0] == command.substr(1, closing - 1),
                "a quoted name is the one part asked for", value);
        return;
    }
    const std::vector<std::string_view> parts = PlainParts(command);
    Require(log.Expanded.size() <= parts.size(), "no more parts asked for than there are", value);
    for (std::size_t i = 0; i < log.Expanded.size(); ++i) {
        Require(log.Expanded[i] == parts[i], "the parts are asked for longest first, each once", value);
    }
    Require(reading.Command || log.Expanded.size() == parts.size(),
            "every part is asked for before there is no program", value);
}

void CheckCommand(std::string_view value, std::string_view command, const TStartupCommand& read,
                  const TLookupLog& log)
{
    const std::string& part = log.Expanded.back();
    Require(log.Checked.back() && (log.LastExists || log.LastFound),
            "the last part asked for names the program", value);
    Require(read.Program == (log.LastFound ? *log.LastFound : part),
            "the program is the part as written, or what the search found", value);
    Require(read.Program.find('"') == std::string::npos, "the program holds no quote", value);
    const bool quoted = command.front() == '"';
    const std::size_t partEnd = quoted ? part.size() + 2 : part.size();
    Require(command.substr(0, partEnd) == (quoted ? "\"" + part + "\"" : part),
            "the program's part opens the value", value);
    Require(WithoutLeadingBlanks(command.substr(partEnd)) == read.Arguments,
            "the arguments are the value's tail after the program's blanks", value);

    const TRunItem item = ParseRunItem(ConfigLineFor(read), TRunItemSource::ConfigFile, AsWritten);
    Require(!item.RunOption && item.Entry.Program == read.Program && item.Entry.Arguments == read.Arguments,
            "Zemko reads the line back as the same program and arguments", value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    TLookupLog log;
    const TCommandReading reading = ReadRunCommand(value, LoggingLookup(log, value));
    const std::string_view command = WithoutLeadingBlanks(value);
    if (command.empty()) {
        Require(!reading.Command && reading.Fault == TCommandFault::Empty && log.Expanded.empty(),
                "nothing but blanks is Empty, and asks nothing", value);
        return 0;
    }
    if (command.front() == '"' && command.find('"', 1) == std::string_view::npos) {
        Require(!reading.Command && reading.Fault == TCommandFault::UnclosedQuote && log.Expanded.empty(),
                "a quote that never closes is UnclosedQuote, and asks nothing", value);
        return 0;
    }
    Require(reading.Command || reading.Fault == TCommandFault::NoProgram,
            "a value that is read but names nothing is NoProgram", value);
    CheckAsked(value, command, reading, log);
    if (reading.Command) {
        CheckCommand(value, command, *reading.Command, log);
    }
    return 0;
}
