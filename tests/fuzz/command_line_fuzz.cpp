// Properties of CommandLineArguments, on any bytes:
//  - it gives the same arguments as PlainArguments below, a character-by-character reading of
//    the rules in CommandLine.h;
//  - no argument is empty, and none holds a '"' (quotes are always dropped) or a NUL;
//  - nothing after the first NUL counts: the text cut there gives the same arguments;
//  - the arguments, each put in quotes behind a program name, read back as the same arguments.
// The input is libFuzzer's own buffer of exactly its size, so AddressSanitizer reports any read
// past the end of the text.
#include "core/CommandLine.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool Separates(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x01 && byte <= 0x20;
}

// Reads one argument from line at pos, moving pos past it; "" when there is none.
std::string PlainArgument(std::string_view line, std::size_t& pos)
{
    for (;;) {
        if (pos < line.size() && Separates(line[pos]))
            ++pos;
        else if (line.substr(pos, 2) == "\"\"")
            pos += 2;
        else
            break;
    }
    std::string argument;
    bool quoted = false;
    for (; pos < line.size() && (quoted || !Separates(line[pos])); ++pos) {
        if (line[pos] == '"')
            quoted = !quoted;
        else
            argument += line[pos];
    }
    return argument;
}

std::vector<std::string> PlainArguments(std::string_view text)
{
    const std::string_view line = text.substr(0, text.find('\0'));
    std::size_t pos = 0;
    PlainArgument(line, pos);
    std::vector<std::string> arguments;
    for (std::string argument = PlainArgument(line, pos); !argument.empty();
         argument = PlainArgument(line, pos))
        arguments.push_back(argument);
    return arguments;
}

std::string QuotedCommandLine(const std::vector<std::string>& arguments)
{
    std::string line = "zemko.exe";
    for (const std::string& argument : arguments)
        line += " \"" + argument + "\"";
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = CommandLineArguments(text);

    Require(arguments == PlainArguments(text), "same arguments as the plain reading", text);
    for (const std::string& argument : arguments) {
        Require(!argument.empty(), "no empty argument", text);
        Require(argument.find_first_of(std::string_view("\"\0", 2)) == std::string::npos,
                "no quote or NUL in an argument", text);
    }
    Require(CommandLineArguments(text.substr(0, text.find('\0'))) == arguments,
            "nothing after the first NUL counts", text);
    Require(CommandLineArguments(QuotedCommandLine(arguments)) == arguments,
            "quoted arguments read back the same", text);
    return 0;
}
