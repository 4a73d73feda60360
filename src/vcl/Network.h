// The machine's network, as its adapters stand now.
#pragma once

// True when the system's network adapters, as GetAdaptersAddresses reads them at this moment,
// give the machine a network (see HasNetwork). The network's DLL is loaded on the first call,
// from the system folder only, and kept; where it cannot be loaded or does not answer, the
// machine counts as offline, and a wait for the network lasts until its limit.
bool MachineHasNetwork();
