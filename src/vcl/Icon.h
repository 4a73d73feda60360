// Icons from the executable's resources.
#pragma once

#include "vcl/Handle.h"

// The icon resource `id` at the system's icon size; empty when there is none.
UniqueIcon LoadIconResource(int id);
