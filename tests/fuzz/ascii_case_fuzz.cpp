// Properties of UpperCase and LowerCase, on any bytes:
//  - the length is unchanged, and each byte changes only if it is an ASCII letter of the other
//    case, into the same letter of this case; accented letters and high bytes stay as they are;
//  - converting twice changes nothing more, and either case of the other case is this case.
#include "core/AsciiCase.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Lower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view Upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Each byte of text looked up in from and, when found, replaced by the letter at the same place
// in to.
std::string Translated(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    for (const char c : text) {
        const std::size_t letter = from.find(c);
        result += letter == std::string_view::npos ? c : to[letter];
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string upper = UpperCase(text);
    const std::string lower = LowerCase(text);

    Require(upper == Translated(text, Lower, Upper), "UpperCase changes a to z only", text);
    Require(lower == Translated(text, Upper, Lower), "LowerCase changes A to Z only", text);
    Require(UpperCase(upper) == upper && LowerCase(lower) == lower, "converting twice changes nothing", text);
    Require(UpperCase(lower) == upper && LowerCase(upper) == lower, "either way round the same", text);
    return 0;
}
