#include "core/StartErrors.h"

bool OpensThroughTheShell(unsigned long startError)
{
    return startError == ErrorBadExeFormat || startError == ErrorElevationRequired;
}
