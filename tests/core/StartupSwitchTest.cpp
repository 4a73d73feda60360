#include "core/StartupSwitch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string Hex(const std::string& bytes)
{
    std::string hex;
    for (const char c : bytes) {
        const char* const digits = "0123456789abcdef";
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

const std::string OffSince2023 = Bytes({0x03, 0, 0, 0, 0x10, 0x5B, 0x2C, 0x7E, 0x4A, 0x32, 0xD9, 0x01});
const std::string OnAsSettingsWritesIt = Bytes({0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

struct SwitchCase {
    const char* what;
    TSwitchValue value;
    TSwitchState state;
    // The status that SwitchedOffValue writes in its place.
    std::string offStatusHex;
};

TEST(StartupSwitch, SwitchesAreReadAndSwitchedOffAsTaskManagerDoes)
{
    const SwitchCase cases[] = {
        {"no value", {std::nullopt, true}, TSwitchState::On, "03"},
        {"no value, any type", {std::nullopt, false}, TSwitchState::On, "03"},
        {"02, on", {OnAsSettingsWritesIt, true}, TSwitchState::On, "03"},
        {"06, on", {Bytes({0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true}, TSwitchState::On, "07"},
        {"03, off", {OffSince2023, true}, TSwitchState::Off, "03"},
        {"07, off", {Bytes({0x07, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}), true}, TSwitchState::Off, "07"},
        {"another status", {Bytes({0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true}, TSwitchState::On, "83"},
        {"13 bytes, on", {OnAsSettingsWritesIt + '\x01', true}, TSwitchState::On, "03"},
        {"13 bytes, off", {Bytes({0x07}) + std::string(12, '\0'), true}, TSwitchState::Off, "07"},
        {"11 bytes", {OffSince2023.substr(0, 11), true}, TSwitchState::Unreadable, "03"},
        {"one byte", {Bytes({0x06}), true}, TSwitchState::Unreadable, "03"},
        {"no bytes", {std::string(), true}, TSwitchState::Unreadable, "03"},
        {"12 bytes, not binary", {Bytes({0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
         TSwitchState::Unreadable, "03"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadSwitch(c.value), c.state);
        const std::string off = SwitchedOffValue(c.value, 0x0807060504030201);
        EXPECT_EQ(Hex(off), c.offStatusHex + "000000" + "0102030405060708");
        EXPECT_EQ(ReadSwitch({off, true}), TSwitchState::Off);
    }
}

TEST(StartupSwitch, TheTimeOfTheChangeIsWrittenWhole)
{
    EXPECT_EQ(Hex(SwitchedOffValue({}, 0)), "030000000000000000000000");
    EXPECT_EQ(Hex(SwitchedOffValue({}, 0x01D9324A7E2C5B10)), Hex(OffSince2023));
    EXPECT_EQ(Hex(SwitchedOffValue({}, UINT64_MAX)), "03000000ffffffffffffffff");
}

}  // namespace
