// zemko_probe: the program the end-to-end tests let Zemko start. It appends one line to the
// file named by ZEMKO_PROBE_LOG (see driver/probe_log_writer.h) and exits with 0.
#include <windows.h>

#include "driver/clock.h"
#include "driver/probe_log_writer.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Taken first thing, so that it says when the probe was started rather than when it got the log.
    zemko_e2e::RecordStartInProbeLog(zemko_e2e::NowMs());
    return 0;
}
