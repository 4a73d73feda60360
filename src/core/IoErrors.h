// Messages for failed file operations, in the user's language.
#pragma once

#include "core/Exceptions.h"

#include <string>

// Returns the message for a system error code: a sentence for the common
// codes (2 "Fichier introuvable", 3, 4, 5, 100, 101, 106), otherwise
// "Erreur E/S <code>" with the code in decimal, '-' included.
std::string InOutErrorMessage(int systemErrorCode);

// Returns the EInOutError to raise for a system error code: that code and
// InOutErrorMessage(code).
EInOutError InOutErrorFor(int systemErrorCode);
