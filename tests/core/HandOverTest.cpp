#include "core/HandOver.h"

#include <gtest/gtest.h>

namespace {

TEST(HandOver, AChildIsAProcessCreatedWhileItsParentRan)
{
    struct ChildCase {
        const char* what;
        std::uint64_t createdAt;
        bool expected;
    };
    const TProcessLife parent{1000, 2000};
    const ChildCase cases[] = {
        {"created while it ran", 1500, true},
        {"in the tick of its start", 1000, true},
        {"in the tick of its end", 2000, true},
        {"before it: the id's earlier owner's child", 999, false},
        {"after it ended: the id's later owner's child", 2001, false},
    };
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StartedDuringLifeOf(parent, c.createdAt), c.expected);
    }
}

// A stub (10) that started the real program (11), which works in a child of its own (12); other
// processes beside them, one a child of another process (20), one whose parent id is the stub's
// reused (13, created before the stub), and one that names itself as its parent.
TEST(HandOver, AProgramsProcessorTimeIsItsOwnAndThatOfWhatItStarted)
{
    const std::vector<TProcessSample> running = {
        {10, 1, 1000, 5}, {11, 10, 1100, 300}, {12, 11, 1200, 7000},
        {20, 1, 900, 40000}, {21, 20, 950, 800}, {13, 10, 500, 90000}, {30, 30, 100, 60000},
    };
    struct TreeCase {
        const char* what;
        std::vector<std::uint32_t> roots;
        std::uint64_t expected;
    };
    const TreeCase cases[] = {
        {"the stub, its program and the program's child", {10}, 7305},
        {"the program followed after the stub has ended", {11}, 7300},
        {"the child alone, its own time only", {12}, 7000},
        {"several roots, a child of both counted once", {10, 11}, 7305},
        {"a root that no longer runs", {99}, 0},
        {"a process that names itself as its parent", {30}, 60000},
        {"no root", {}, 0},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProcessorTimeOfTree(c.roots, running), c.expected);
    }
}

}  // namespace
