#include "core/CommandLine.h"

#include <utility>

namespace {

constexpr char Quote = '"';

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view UpToFirstNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// Reads arguments from a command line whose NUL, if any, has been cut off.
class ArgumentReader {
public:
    explicit ArgumentReader(std::string_view text) : text_(text) {}

    std::string ReadArgument()
    {
        SkipSeparatorsAndQuotePairs();
        std::string argument;
        while (!AtEnd() && !IsSeparator(Current())) {
            if (Current() == Quote)
                AppendQuotedStretch(argument);
            else
                argument += text_[pos_++];
        }
        return argument;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Current() const { return text_[pos_]; }

    bool AtQuotePair() const
    {
        return pos_ + 1 < text_.size() && text_[pos_] == Quote && text_[pos_ + 1] == Quote;
    }

    void SkipSeparators()
    {
        while (!AtEnd() && IsSeparator(Current()))
            ++pos_;
    }

    // A "" pair in front of an argument stands for nothing, not for an empty
    // argument: an empty argument would end the list.
    void SkipSeparatorsAndQuotePairs()
    {
        SkipSeparators();
        while (AtQuotePair()) {
            pos_ += 2;
            SkipSeparators();
        }
    }

    void AppendQuotedStretch(std::string& argument)
    {
        ++pos_;  // opening quote
        const std::size_t closing = text_.find(Quote, pos_);
        const std::size_t end = closing == std::string_view::npos ? text_.size() : closing;
        argument.append(text_.substr(pos_, end - pos_));
        pos_ = closing == std::string_view::npos ? end : end + 1;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::string> CommandLineArguments(std::string_view commandLine)
{
    ArgumentReader reader(UpToFirstNul(commandLine));
    reader.ReadArgument();  // the program's own name

    std::vector<std::string> arguments;
    for (std::string argument = reader.ReadArgument(); !argument.empty();
         argument = reader.ReadArgument())
        arguments.push_back(std::move(argument));
    return arguments;
}
