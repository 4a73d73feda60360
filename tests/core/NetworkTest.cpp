#include "core/Network.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

TAdapterAddress IPv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    TAdapterAddress address;
    address.Bytes = {a, b, c, d};
    return address;
}

TAdapterAddress IPv6(std::initializer_list<std::uint8_t> bytes)
{
    TAdapterAddress address;
    address.IPv6 = true;
    std::copy(bytes.begin(), bytes.end(), address.Bytes.begin());
    return address;
}

// An Ethernet or Wi-Fi adapter, up, with a gateway, and these addresses.
TNetworkAdapter Wired(std::initializer_list<TAdapterAddress> unicast)
{
    TNetworkAdapter adapter;
    adapter.Up = true;
    adapter.HasGateway = true;
    adapter.Unicast = unicast;
    return adapter;
}

TEST(Network, AMachineIsOnlineThroughAnAdapterThatIsUpWithAGatewayAndAnAddressBeyondItsLink)
{
    TNetworkAdapter loopback = Wired({IPv4(127, 0, 0, 1), IPv6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})});
    loopback.Loopback = true;
    TNetworkAdapter down = Wired({IPv4(192, 168, 1, 20)});
    down.Up = false;
    TNetworkAdapter noGateway = Wired({IPv4(192, 168, 1, 20)});
    noGateway.HasGateway = false;
    TNetworkAdapter tunnel = Wired({IPv6({0x20, 0x01, 0, 0, 0x4, 0x5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7})});
    tunnel.Tunnel = true;
    const TNetworkAdapter linkLocalOnly =
        Wired({IPv4(169, 254, 7, 9), IPv6({0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 1})});
    const TNetworkAdapter loopbackAddressOnly = Wired({IPv4(127, 0, 0, 1)});
    const struct {
        const char* what;
        std::vector<TNetworkAdapter> adapters;
        bool online;
    } cases[] = {
        {"no adapter", {}, false},
        {"the loopback alone", {loopback}, false},
        {"an adapter that is down", {loopback, down}, false},
        {"an address but no gateway", {noGateway}, false},
        {"link-local addresses only (no DHCP answer)", {linkLocalOnly}, false},
        {"a loopback address on an adapter", {loopbackAddressOnly}, false},
        {"a tunnel alone", {tunnel}, false},
        {"IPv4 with a gateway", {loopback, Wired({IPv4(192, 168, 1, 20)})}, true},
        {"IPv4 next to a link-local one", {Wired({IPv4(169, 254, 7, 9), IPv4(10, 0, 0, 5)})}, true},
        {"IPv6 only", {Wired({IPv6({0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x42})})}, true},
        {"IPv6 fec0:: is beyond fe80::/10",
            {Wired({IPv6({0xFE, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})})}, true},
        {"169.253 and 169.255 are beyond 169.254/16", {Wired({IPv4(169, 253, 0, 1)}), Wired({IPv4(169, 255, 0, 1)})},
            true},
        {"one good adapter among bad ones", {down, noGateway, tunnel, Wired({IPv4(10, 1, 2, 3)})}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HasNetwork(c.adapters), c.online);
    }
}

}  // namespace
