#include "core/StartErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(OpensThroughTheShell, OnlyForAFileThatHoldsNoProgramOrAProgramThatAsksForElevation)
{
    const struct {
        unsigned long startError;
        bool throughTheShell;
    } cases[] = {
        {193, true},    // not a program image: a document, a shortcut
        {740, true},    // the manifest asks for administrator rights
        {2, false},     // no such file
        {3, false},     // no such folder
        {5, false},     // access denied: the shell would be denied too
        {216, false},   // a program for another machine
        {1155, false},  // the shell's own answer, never CreateProcess's
        {1223, false},  // the user declined: not asked again
        {1359, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpensThroughTheShell(c.startError), c.throughTheShell) << "error " << c.startError;
    }
}

}  // namespace
