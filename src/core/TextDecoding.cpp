#include "core/TextDecoding.h"

#include "core/Utf.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";

bool OpensWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

enum class ByteOrder { LittleEndian, BigEndian };

std::string FromUtf16(std::string_view bytes, ByteOrder order)
{
    const std::size_t high = order == ByteOrder::LittleEndian ? 1 : 0;
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t pos = 0; pos + 1 < bytes.size(); pos += 2) {
        const auto highByte = static_cast<unsigned char>(bytes[pos + high]);
        const auto lowByte = static_cast<unsigned char>(bytes[pos + 1 - high]);
        units += static_cast<char16_t>((highByte << 8) | lowByte);
    }
    if (bytes.size() % 2 != 0) {
        units += static_cast<char16_t>(ReplacementCharacter);
    }
    return Utf16ToUtf8(units);
}

}  // namespace

TTextEncoding TextEncodingOf(std::string_view bytes)
{
    if (OpensWith(bytes, Utf8Mark)) {
        return TTextEncoding::Utf8WithMark;
    }
    if (OpensWith(bytes, Utf16LittleEndianMark)) {
        return TTextEncoding::Utf16LittleEndian;
    }
    if (OpensWith(bytes, Utf16BigEndianMark)) {
        return TTextEncoding::Utf16BigEndian;
    }
    // Without a mark, nothing after a NUL is read: it must not decide the encoding either.
    return IsValidUtf8(bytes.substr(0, bytes.find('\0'))) ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
}

std::string_view EncodingMark(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8WithMark:
        return Utf8Mark;
    case TTextEncoding::Utf16LittleEndian:
        return Utf16LittleEndianMark;
    case TTextEncoding::Utf16BigEndian:
        return Utf16BigEndianMark;
    case TTextEncoding::Utf8:
    case TTextEncoding::Ansi:
        break;
    }
    return {};
}

std::string DecodeText(std::string bytes, const AnsiDecoder& fromAnsi)
{
    const TTextEncoding encoding = TextEncodingOf(bytes);
    const std::string_view text = std::string_view(bytes).substr(EncodingMark(encoding).size());
    switch (encoding) {
    case TTextEncoding::Utf8WithMark:
        if (!IsValidUtf8(text)) {
            return ValidUtf8(text);
        }
        bytes.erase(0, Utf8Mark.size());
        return bytes;
    case TTextEncoding::Utf16LittleEndian:
        return FromUtf16(text, ByteOrder::LittleEndian);
    case TTextEncoding::Utf16BigEndian:
        return FromUtf16(text, ByteOrder::BigEndian);
    case TTextEncoding::Ansi:
        bytes.resize(std::min(bytes.size(), bytes.find('\0')));
        return fromAnsi(bytes);
    case TTextEncoding::Utf8:
        break;
    }
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    return bytes;
}
