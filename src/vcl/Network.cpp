#include "vcl/Network.h"

// The socket headers come before windows.h, which would bring in the old ones.
#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
#include <windows.h>

#include "core/Network.h"
#include "vcl/DllSearch.h"

#include <cstring>
#include <vector>

namespace {

using GetAdaptersAddressesCall = ULONG(WINAPI*)(ULONG, ULONG, PVOID, PIP_ADAPTER_ADDRESSES, PULONG);

// iphlpapi is not among the DLLs Windows always maps from the system folder: it is loaded late,
// by its full path there, and pinned, so that the call found stays valid.
GetAdaptersAddressesCall AdaptersCall()
{
    static GetAdaptersAddressesCall call = nullptr;
    if (call == nullptr) {
        HMODULE module = nullptr;
        if (LoadSystemDll(L"iphlpapi.dll") != nullptr &&
            GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"iphlpapi.dll", &module)) {
            call = reinterpret_cast<GetAdaptersAddressesCall>(
                reinterpret_cast<void*>(GetProcAddress(module, "GetAdaptersAddresses")));
        }
    }
    return call;
}

// The adapters' list, in a buffer grown to the size the system asks for: adapters may come
// between two calls.
std::vector<unsigned char> AdapterList(GetAdaptersAddressesCall call)
{
    constexpr ULONG flags = GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                            GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    for (int attempt = 0; attempt < 4; ++attempt) {
        buffer.resize(size);
        const ULONG result =
            call(AF_UNSPEC, flags, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
        if (result == ERROR_SUCCESS) {
            return buffer;
        }
        if (result != ERROR_BUFFER_OVERFLOW) {
            break;
        }
    }
    return {};
}

TAdapterAddress AddressOf(const SOCKADDR* socketAddress)
{
    TAdapterAddress address;
    if (socketAddress->sa_family == AF_INET6) {
        address.IPv6 = true;
        std::memcpy(address.Bytes.data(), &reinterpret_cast<const SOCKADDR_IN6*>(socketAddress)->sin6_addr, 16);
    } else {
        std::memcpy(address.Bytes.data(), &reinterpret_cast<const SOCKADDR_IN*>(socketAddress)->sin_addr, 4);
    }
    return address;
}

TNetworkAdapter AdapterOf(const IP_ADAPTER_ADDRESSES& entry)
{
    TNetworkAdapter adapter;
    adapter.Up = entry.OperStatus == IfOperStatusUp;
    adapter.Loopback = entry.IfType == IF_TYPE_SOFTWARE_LOOPBACK;
    adapter.Tunnel = entry.IfType == IF_TYPE_TUNNEL;
    adapter.HasGateway = entry.FirstGatewayAddress != nullptr;
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = entry.FirstUnicastAddress; unicast != nullptr;
         unicast = unicast->Next) {
        const SOCKADDR* socketAddress = unicast->Address.lpSockaddr;
        if (socketAddress != nullptr && (socketAddress->sa_family == AF_INET || socketAddress->sa_family == AF_INET6)) {
            adapter.Unicast.push_back(AddressOf(socketAddress));
        }
    }
    return adapter;
}

}  // namespace

bool MachineHasNetwork()
{
    const GetAdaptersAddressesCall call = AdaptersCall();
    if (call == nullptr) {
        return false;
    }
    const std::vector<unsigned char> list = AdapterList(call);
    std::vector<TNetworkAdapter> adapters;
    if (!list.empty()) {
        for (auto entry = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(list.data()); entry != nullptr;
             entry = entry->Next) {
            adapters.push_back(AdapterOf(*entry));
        }
    }
    return HasNetwork(adapters);
}
