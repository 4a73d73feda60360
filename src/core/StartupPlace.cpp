#include "core/StartupPlace.h"

#include <array>

namespace {

constexpr std::array<TStartupPlace, 5> Places = {
    TStartupPlace::UserRun,           TStartupPlace::MachineRun,          TStartupPlace::MachineRun32,
    TStartupPlace::UserStartupFolder, TStartupPlace::CommonStartupFolder,
};

}  // namespace

bool IsRunKey(TStartupPlace place)
{
    switch (place) {
    case TStartupPlace::UserRun:
    case TStartupPlace::MachineRun:
    case TStartupPlace::MachineRun32:
        return true;
    case TStartupPlace::UserStartupFolder:
    case TStartupPlace::CommonStartupFolder:
        return false;
    }
    return false;
}

bool IsMachinePlace(TStartupPlace place)
{
    switch (place) {
    case TStartupPlace::MachineRun:
    case TStartupPlace::MachineRun32:
    case TStartupPlace::CommonStartupFolder:
        return true;
    case TStartupPlace::UserRun:
    case TStartupPlace::UserStartupFolder:
        return false;
    }
    return false;
}

std::string_view PlaceName(TStartupPlace place)
{
    switch (place) {
    case TStartupPlace::UserRun:
        return "HKCU Run";
    case TStartupPlace::MachineRun:
        return "HKLM Run";
    case TStartupPlace::MachineRun32:
        return "HKLM Run32";
    case TStartupPlace::UserStartupFolder:
        return "User Startup";
    case TStartupPlace::CommonStartupFolder:
        return "Common Startup";
    }
    return {};
}

// Exact, case included: the record is only ever written by PlaceName.
std::optional<TStartupPlace> PlaceNamed(std::string_view name)
{
    for (const TStartupPlace place : Places) {
        if (PlaceName(place) == name) {
            return place;
        }
    }
    return std::nullopt;
}
