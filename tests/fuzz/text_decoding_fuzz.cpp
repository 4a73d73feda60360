// Properties of the decoding of a file's bytes (DecodeText), on any bytes:
//  - the text is well-formed UTF-8, whatever the bytes;
//  - it is what PlainDecode below makes of them, a code point by code point reading of the rules
//    in TextDecoding.h that shares no code with the program's;
//  - well-formed UTF-8 decodes to itself, with or without UTF-8's mark, and so does the text
//    written back as UTF-16 LE or BE behind its mark;
//  - bytes that are all below 0x80 and open with no mark decode to themselves, up to a NUL.
#include "core/TextDecoding.h"
#include "core/Utf.h"

#include "property.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void AppendCodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    const unsigned char leadBits[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(leadBits[length] | (c >> (6 * (length - 1))));
    for (int i = length - 2; i >= 0; --i)
        out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

// A stand-in for the system's code page that cannot fail: each byte is the code point of the
// same value (ISO 8859-1).
std::string FromLatin1(std::string_view text)
{
    std::string out;
    for (const char byte : text)
        AppendCodePoint(out, static_cast<unsigned char>(byte));
    return out;
}

// The length a lead byte announces by its high bits, 0 for a byte that cannot lead.
std::size_t AnnouncedLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// Whether bytes are one whole, well-formed UTF-8 character, by the definition: the announced
// length, continuation bytes 10xxxxxx, the shortest form, no surrogate, nothing above U+10FFFF.
bool IsOneCharacter(const std::string& bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (AnnouncedLength(lead) != bytes.size())
        return false;
    if (bytes.size() == 1)
        return true;
    char32_t c = lead & (0x7F >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if ((byte & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (byte & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    return c >= shortest[bytes.size()] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Whether bytes open some well-formed character: completed with the lowest or with the highest
// continuation byte, one of the two makes a character, since only a second byte is ever
// narrowed, from below or from above.
bool OpensACharacter(const std::string& bytes)
{
    const std::size_t length = AnnouncedLength(static_cast<unsigned char>(bytes[0]));
    if (length < bytes.size())
        return false;
    for (const char filler : {'\x80', '\xBF'})
        if (IsOneCharacter(bytes + std::string(length - bytes.size(), filler)))
            return true;
    return false;
}

// UTF-8 with each ill-formed part as U+FFFD: the longest run of bytes that still opens a
// character, and at least one byte.
std::string PlainUtf8(std::string_view text)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t taken = 1;
        while (pos + taken < text.size() && taken < 4 &&
               OpensACharacter(std::string(text.substr(pos, taken + 1))))
            ++taken;
        const std::string bytes(text.substr(pos, taken));
        if (IsOneCharacter(bytes))
            out += bytes;
        else
            AppendCodePoint(out, 0xFFFD);
        pos += taken;
    }
    return out;
}

std::string PlainUtf16(std::string_view bytes, bool bigEndian)
{
    std::u32string codePoints;
    const auto unitAt = [&](std::size_t pos) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[pos]);
        const auto second = static_cast<unsigned char>(bytes[pos + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::size_t pos = 0;
    for (; pos + 1 < bytes.size(); pos += 2) {
        const char32_t unit = unitAt(pos);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && pos + 3 < bytes.size() && unitAt(pos + 2) >= 0xDC00 && unitAt(pos + 2) <= 0xDFFF) {
            codePoints += 0x10000 + ((unit - 0xD800) << 10) + (unitAt(pos + 2) - 0xDC00);
            pos += 2;
        } else {
            codePoints += high || low ? char32_t{0xFFFD} : unit;
        }
    }
    if (pos < bytes.size())
        codePoints += 0xFFFD;
    std::string out;
    for (const char32_t c : codePoints)
        AppendCodePoint(out, c);
    return out;
}

bool OpensWith(std::string_view bytes, std::string_view mark)
{
    return bytes.size() >= mark.size() && bytes.compare(0, mark.size(), mark) == 0;
}

std::string PlainDecode(std::string_view bytes)
{
    if (OpensWith(bytes, "\xEF\xBB\xBF"))
        return PlainUtf8(bytes.substr(3));
    if (OpensWith(bytes, "\xFF\xFE"))
        return PlainUtf16(bytes.substr(2), false);
    if (OpensWith(bytes, "\xFE\xFF"))
        return PlainUtf16(bytes.substr(2), true);
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    return PlainUtf8(text) == text ? std::string(text) : FromLatin1(text);
}

std::string AsUtf16Bytes(std::string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : Utf8ToUtf16(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

bool AllBelow0x80(std::string_view bytes)
{
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = DecodeText(std::string(bytes), FromLatin1);

    Require(IsValidUtf8(text), "the text is well-formed UTF-8", bytes);
    Require(text == PlainDecode(bytes), "same text as the plain decoding", bytes);

    if (IsValidUtf8(bytes))
        Require(DecodeText("\xEF\xBB\xBF" + std::string(bytes), FromLatin1) == bytes,
                "UTF-8 behind its mark decodes to itself", bytes);
    const bool opensWithMark =
        OpensWith(bytes, "\xEF\xBB\xBF") || OpensWith(bytes, "\xFF\xFE") || OpensWith(bytes, "\xFE\xFF");
    if (!opensWithMark && IsValidUtf8(bytes) && bytes.find('\0') == std::string_view::npos)
        Require(text == bytes, "well-formed UTF-8 decodes to itself", bytes);
    for (const bool bigEndian : {false, true})
        Require(DecodeText(AsUtf16Bytes(text, bigEndian), FromLatin1) == text,
                "the text written as UTF-16 reads back the same", bytes);
    if (AllBelow0x80(bytes))
        Require(text == bytes.substr(0, bytes.find('\0')), "ASCII decodes to itself", bytes);
    return 0;
}
