#include "core/Network.h"

#include <algorithm>

namespace {

bool IsIPv6Loopback(const TAdapterAddress& address)
{
    return std::all_of(address.Bytes.begin(), address.Bytes.end() - 1, [](std::uint8_t byte) { return byte == 0; }) &&
           address.Bytes[15] == 1;
}

}  // namespace

bool ReachesOnlyItsLink(const TAdapterAddress& address)
{
    const std::array<std::uint8_t, 16>& b = address.Bytes;
    if (address.IPv6) {
        return (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) || IsIPv6Loopback(address);
    }
    return (b[0] == 169 && b[1] == 254) || b[0] == 127;
}

bool HasNetwork(const std::vector<TNetworkAdapter>& adapters)
{
    return std::any_of(adapters.begin(), adapters.end(), [](const TNetworkAdapter& adapter) {
        return adapter.Up && !adapter.Loopback && !adapter.Tunnel && adapter.HasGateway &&
               std::any_of(adapter.Unicast.begin(), adapter.Unicast.end(),
                           [](const TAdapterAddress& address) { return !ReachesOnlyItsLink(address); });
    });
}
