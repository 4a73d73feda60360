#include "property.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Bytes outside printable ASCII as \xNN, so that the report shows exactly what went in.
std::string Escaped(std::string_view input)
{
    std::string text;
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            text += c;
        } else {
            const char* const hex = "0123456789ABCDEF";
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 0xF];
        }
    }
    return text;
}

}  // namespace

void PropertyFailed(std::string_view property, std::string_view input)
{
    std::fprintf(stderr, "property failed: %.*s\ninput (%zu bytes): \"%s\"\n",
                 static_cast<int>(property.size()), property.data(), input.size(),
                 Escaped(input).c_str());
    std::abort();
}
