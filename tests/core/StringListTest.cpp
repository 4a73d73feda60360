#include "core/StringList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "time_bound.h"

namespace {

std::vector<std::string> Contents(const TStringList& list)
{
    std::vector<std::string> items;
    for (std::size_t i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

TStringList ListOf(const std::vector<std::string>& items)
{
    TStringList list;
    for (const std::string& item : items)
        list.Add(item);
    return list;
}

TEST(TStringList, KeepsOrderAndDuplicates)
{
    const std::vector<std::string> items = {"b", "a", "b", "", "\xE9\xFF"};
    const TStringList list = ListOf(items);
    EXPECT_EQ(list.Count(), items.size());
    EXPECT_FALSE(list.Empty());
    EXPECT_EQ(Contents(list), items);
}

TEST(TStringList, DeletesTheEntryAtAnyIndex)
{
    struct DeleteCase {
        std::size_t index;
        std::vector<std::string> remaining;
    };
    const DeleteCase cases[] = {
        {0, {"b", "c", "d"}},
        {1, {"a", "c", "d"}},
        {3, {"a", "b", "c"}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.index);
        TStringList list = ListOf({"a", "b", "c", "d"});
        list.Delete(c.index);
        EXPECT_EQ(Contents(list), c.remaining);
    }
}

TEST(TStringList, ClearEmptiesTheList)
{
    TStringList list = ListOf({"a", "b"});
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.Empty());
}

TEST(TStringList, SetTextReplacesTheContentsWithTheLines)
{
    struct SetTextCase {
        std::string text;
        std::vector<std::string> expected;
    };
    const SetTextCase cases[] = {
        {"", {}},
        {"x\r\ny\n", {"x", "y"}},
        {"x\n\ny", {"x", "", "y"}},
    };
    for (const SetTextCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        TStringList list = ListOf({"old", "older"});
        list.SetText(c.text);
        EXPECT_EQ(Contents(list), c.expected);
    }
}

// Zemko takes programs off the front of its list one by one; with a list
// that shifts its entries on every removal this would be quadratic and take
// minutes, not milliseconds.
TEST(TStringList, IsConsumedFromTheFrontInLinearTime)
{
    constexpr std::size_t EntryCount = 200000;
    TStringList list;
    for (std::size_t i = 0; i < EntryCount; ++i)
        list.Add("C:\\Program Files\\Tool number " + std::to_string(i) + "\\tool.exe");

    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < EntryCount; ++i) {
        ASSERT_EQ(list[0], "C:\\Program Files\\Tool number " + std::to_string(i) + "\\tool.exe");
        list.Delete(0);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(list.Empty());
    EXPECT_TIME_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 5000);
}

}  // namespace
