#include "core/IoErrors.h"

std::string InOutErrorMessage(int systemErrorCode)
{
    switch (systemErrorCode) {
    case 2: return "Fichier introuvable";
    case 3: return "Nom de fichier incorrect";
    case 4: return "Trop de fichiers ouverts";
    case 5: return "Accès au fichier refusé";
    case 100: return "Lecture au-delà de la fin de fichier";
    case 101: return "Disque plein";
    case 106: return "Saisie numérique incorrecte";
    default: return "Erreur E/S " + std::to_string(systemErrorCode);
    }
}

EInOutError InOutErrorFor(int systemErrorCode)
{
    return EInOutError(systemErrorCode, InOutErrorMessage(systemErrorCode));
}
