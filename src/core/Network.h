// Whether the machine has a network, from what the system says of its network adapters.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One unicast address of an adapter, in network byte order: IPv4 in the first four bytes.
struct TAdapterAddress {
    bool IPv6 = false;
    std::array<std::uint8_t, 16> Bytes{};
};

struct TNetworkAdapter {
    bool Up = false;
    bool Loopback = false;
    bool Tunnel = false;
    std::vector<TAdapterAddress> Unicast;
    bool HasGateway = false;  // a default gateway
};

// True for an address that reaches only its own link: IPv4 169.254.0.0/16, IPv6 fe80::/10,
// which a machine gives itself when no network has given it an address; and the loopback
// addresses, 127.0.0.0/8 and ::1, which reach nothing at all.
bool ReachesOnlyItsLink(const TAdapterAddress& address);

// True when some adapter is up, neither the loopback nor a tunnel (which rides on another
// adapter's network), has a default gateway and an address that reaches beyond its link: what a
// program that goes online at logon needs.
bool HasNetwork(const std::vector<TNetworkAdapter>& adapters);
