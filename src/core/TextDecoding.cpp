#include "core/TextDecoding.h"

#include "core/Utf.h"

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

std::string DecodeText(std::string_view bytes, const AnsiDecoder& fromAnsi)
{
    if (OpensWith(bytes, Utf8Mark)) {
        return ValidUtf8(bytes.substr(Utf8Mark.size()));
    }
    if (OpensWith(bytes, Utf16LittleEndianMark)) {
        return FromUtf16(bytes.substr(Utf16LittleEndianMark.size()), ByteOrder::LittleEndian);
    }
    if (OpensWith(bytes, Utf16BigEndianMark)) {
        return FromUtf16(bytes.substr(Utf16BigEndianMark.size()), ByteOrder::BigEndian);
    }
    // Without a mark, nothing after a NUL is read: it must not decide the encoding either.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    return IsValidUtf8(text) ? std::string(text) : fromAnsi(text);
}
