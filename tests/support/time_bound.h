// Checks of how long something took. They hold on a real machine only: in the emulated PC that
// runs the 32-bit build where the kernel runs no 32-bit code (scripts/vm32, whose init sets
// ZEMKO_EMULATED=1), every process start costs seconds and the clock says nothing about the
// program. There each bound is reported as not checked, with what was measured, and every other
// check of the test still runs.
//
//   EXPECT_TIME_LT(elapsedMs, 3000) << "...";   // also _LE and _GE
//   WaitForSingleObject(process, zemko_test::HangTimeout<DWORD>(5000));  // only catches a hang
#pragma once

#include <gtest/gtest.h>

#include <iostream>

#include "emulation.h"

namespace zemko_test {

// Says that the bound is not checked here; true, for the macros below.
template <typename Measured, typename Bound>
bool TimeBoundNotChecked(const char* check, const Measured& measured, const Bound& bound)
{
    std::cout << "[ time bound not checked, emulated machine ] " << check << ": measured "
              << ::testing::PrintToString(measured) << ", bound "
              << ::testing::PrintToString(bound) << std::endl;
    return true;
}

}  // namespace zemko_test

// The switch keeps a following `else` from pairing with the macro's `if`, as GoogleTest's own
// macros do; what is streamed into the macro goes to the check.
#define ZEMKO_TIME_BOUND_(check, measured, bound, text) \
    switch (0)                                           \
    case 0:                                              \
    default:                                             \
        if (::zemko_test::MachineIsEmulated() &&         \
            ::zemko_test::TimeBoundNotChecked(text, measured, bound)) { \
        } else                                           \
            check(measured, bound)

#define EXPECT_TIME_LT(measured, bound) \
    ZEMKO_TIME_BOUND_(EXPECT_LT, measured, bound, #measured " < " #bound)
#define EXPECT_TIME_LE(measured, bound) \
    ZEMKO_TIME_BOUND_(EXPECT_LE, measured, bound, #measured " <= " #bound)
#define EXPECT_TIME_GE(measured, bound) \
    ZEMKO_TIME_BOUND_(EXPECT_GE, measured, bound, #measured " >= " #bound)
