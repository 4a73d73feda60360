// The switches with which Task Manager and Settings turn an entry of Windows' startup off and on
// again without deleting it: a binary value named as the entry (the Run value's name, or the
// file's name in a Startup folder) under ...\Explorer\StartupApproved. It is 12 bytes: a status
// whose low bit set means off ("02" or "06" on, "03" or "07" off), three zero bytes, and the
// time it was switched off as a FILETIME, little-endian (zero when on). No value means on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A switch as read from the registry: its bytes, and whether it is of type REG_BINARY.
struct TSwitchValue {
    std::optional<std::string> Bytes;  // none when there is no value
    bool Binary = true;
};

enum class TSwitchState {
    On,
    Off,
    // Not a switch as Windows writes one: not binary, or shorter than 12 bytes. Windows'
    // reading of it is not documented, so it is left as it is.
    Unreadable,
};

// On when there is no value; Unreadable when it is not binary or shorter than 12 bytes; otherwise
// by the low bit of its first byte alone, for a value longer than 12 bytes too.
TSwitchState ReadSwitch(const TSwitchValue& value);

// The 12 bytes that switch an entry off as Task Manager does: the status of `previous` with its
// low bit set (03 when there was no value, or an Unreadable one), three zero bytes, and
// `fileTimeNow` (a FILETIME), little-endian.
std::string SwitchedOffValue(const TSwitchValue& previous, std::uint64_t fileTimeNow);
