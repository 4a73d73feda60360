#include "core/AsciiCase.h"

namespace {

constexpr char CaseDistance = 'a' - 'A';

bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string UpperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (IsAsciiLower(c))
            c = static_cast<char>(c - CaseDistance);
    return result;
}

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (IsAsciiUpper(c))
            c = static_cast<char>(c + CaseDistance);
    return result;
}
