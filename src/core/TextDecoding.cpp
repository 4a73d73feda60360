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

std::string DecodeText(std::string bytes, const AnsiDecoder& fromAnsi)
{
    const std::string_view view(bytes);
    if (OpensWith(view, Utf8Mark)) {
        if (!IsValidUtf8(view.substr(Utf8Mark.size()))) {
            return ValidUtf8(view.substr(Utf8Mark.size()));
        }
        bytes.erase(0, Utf8Mark.size());
        return bytes;
    }
    if (OpensWith(view, Utf16LittleEndianMark)) {
        return FromUtf16(view.substr(Utf16LittleEndianMark.size()), ByteOrder::LittleEndian);
    }
    if (OpensWith(view, Utf16BigEndianMark)) {
        return FromUtf16(view.substr(Utf16BigEndianMark.size()), ByteOrder::BigEndian);
    }
    // Without a mark, nothing after a NUL is read: it must not decide the encoding either.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    if (!IsValidUtf8(bytes)) {
        return fromAnsi(bytes);
    }
    return bytes;
}
