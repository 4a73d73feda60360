#include "core/IoErrors.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct MessageCase {
    int code;
    std::string expected;
};

TEST(InOutErrorMessage, NamesTheCommonErrorsAndNumbersTheOthers)
{
    const MessageCase cases[] = {
        {2, "Fichier introuvable"},
        {3, "Nom de fichier incorrect"},
        {4, "Trop de fichiers ouverts"},
        {5, "Accès au fichier refusé"},
        {100, "Lecture au-delà de la fin de fichier"},
        {101, "Disque plein"},
        {106, "Saisie numérique incorrecte"},
        {0, "Erreur E/S 0"},
        {1, "Erreur E/S 1"},
        {6, "Erreur E/S 6"},
        {99, "Erreur E/S 99"},
        {102, "Erreur E/S 102"},
        {123, "Erreur E/S 123"},
        {-1, "Erreur E/S -1"},
        {-2, "Erreur E/S -2"},
        {std::numeric_limits<int>::min(), "Erreur E/S -2147483648"},
        {std::numeric_limits<int>::max(), "Erreur E/S 2147483647"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(InOutErrorMessage(c.code), c.expected);
    }
}

TEST(InOutErrorFor, CarriesTheCodeAndItsMessage)
{
    for (int code : {2, 5, 123, -7}) {
        SCOPED_TRACE(code);
        const EInOutError error = InOutErrorFor(code);
        EXPECT_EQ(error.ErrorCode(), code);
        EXPECT_EQ(error.Message(), InOutErrorMessage(code));
    }
}

}  // namespace
