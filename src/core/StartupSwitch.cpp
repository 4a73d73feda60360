#include "core/StartupSwitch.h"

#include <cstddef>

namespace {

constexpr std::size_t SwitchSize = 12;
constexpr std::size_t FileTimeAt = 4;
constexpr unsigned char OffBit = 0x01;
constexpr unsigned char FreshOffStatus = 0x03;

}  // namespace

TSwitchState ReadSwitch(const TSwitchValue& value)
{
    if (!value.Bytes) {
        return TSwitchState::On;
    }
    if (!value.Binary || value.Bytes->size() < SwitchSize) {
        return TSwitchState::Unreadable;
    }
    const auto status = static_cast<unsigned char>(value.Bytes->front());
    return (status & OffBit) != 0 ? TSwitchState::Off : TSwitchState::On;
}

// The other bits of the status are kept: Windows sets them, and nothing says what they mean.
std::string SwitchedOffValue(const TSwitchValue& previous, std::uint64_t fileTimeNow)
{
    const bool readable = previous.Bytes && ReadSwitch(previous) != TSwitchState::Unreadable;
    const auto status =
        readable ? static_cast<unsigned char>(previous.Bytes->front() | OffBit) : FreshOffStatus;
    std::string bytes(SwitchSize, '\0');
    bytes[0] = static_cast<char>(status);
    for (std::size_t i = 0; i < SwitchSize - FileTimeAt; ++i) {
        bytes[FileTimeAt + i] = static_cast<char>((fileTimeNow >> (8 * i)) & 0xFF);
    }
    return bytes;
}
