// zemko_console: a console program for the pacing tests. A console program has no message queue,
// so there is no readiness for input to wait for: it writes its start in the probes' log and then
// waits until the test ends it.
#include <windows.h>

#include "driver/clock.h"
#include "driver/probe_log_writer.h"

int main()
{
    zemko_e2e::RecordStartInProbeLog(zemko_e2e::NowMs());
    Sleep(INFINITE);
}
