// The system's clock and processor counters, for pacing a run by how busy the machine is.
#pragma once

#include "core/ProcessorLoad.h"

#include <cstdint>

// Milliseconds since the system started; never goes back.
std::uint64_t TickCountMs();

// All processors' idle and total times since the system started, in 100-ns units. Reads as
// all idle, never busy, where the system does not answer: a run then paces by the programs'
// readiness and the pause alone.
TProcessorTimes SystemProcessorTimes();
