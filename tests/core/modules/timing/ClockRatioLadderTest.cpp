/*
 * Checks the 23-row ratio ladder against a fixed table. For each index it checks the ratio value,
 * the storage and display labels, whether the row divides, the reverse lookup from the storage
 * label and clamping. It then checks the fallbacks outside 0 to 22 and how strict the label lookup
 * is. Rows 0 to 10 divide by their value and rows 11 to 22 multiply, and only unity has a display
 * label different from its storage label.
 */
#include "core/modules/timing/ClockRatioLadder.h"

#include <gtest/gtest.h>

#include <string>

namespace timing = core::modules::timing;

namespace
{
// value holds the magnitude alone, so "/2" and "x2" both hold 2 and divides tells them apart.
struct LadderRow
{
    int index;
    const char* storage;
    const char* display;
    float value;
    bool divides;
};

// The ladder as the design fixes it.
const LadderRow kLadder[] = {
    {0, "/10", "/10", 10.0f, true},    {1, "/9", "/9", 9.0f, true},      {2, "/8", "/8", 8.0f, true},
    {3, "/7", "/7", 7.0f, true},       {4, "/6", "/6", 6.0f, true},      {5, "/5", "/5", 5.0f, true},
    {6, "/4", "/4", 4.0f, true},       {7, "/3", "/3", 3.0f, true},      {8, "/2.5", "/2.5", 2.5f, true},
    {9, "/2", "/2", 2.0f, true},       {10, "/1.5", "/1.5", 1.5f, true}, {11, "x1", "-", 1.0f, false},
    {12, "x1.5", "x1.5", 1.5f, false}, {13, "x2", "x2", 2.0f, false},    {14, "x2.5", "x2.5", 2.5f, false},
    {15, "x3", "x3", 3.0f, false},     {16, "x4", "x4", 4.0f, false},    {17, "x5", "x5", 5.0f, false},
    {18, "x6", "x6", 6.0f, false},     {19, "x7", "x7", 7.0f, false},    {20, "x8", "x8", 8.0f, false},
    {21, "x9", "x9", 9.0f, false},     {22, "x10", "x10", 10.0f, false},
};
} // namespace

TEST(ClockRatioLadder, EveryRowMatchesTheTable)
{
    // ASSERT ends the test when the counts differ, before the loop compares rows that do not line
    // up.
    ASSERT_EQ(std::size(kLadder), static_cast<std::size_t>(timing::ClockRatioLadder::size));
    for (const auto& row : kLadder)
    {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(timing::ratioValueAt(row.index), row.value);
        EXPECT_STREQ(timing::storageLabel(row.index), row.storage);
        EXPECT_STREQ(timing::displayLabel(row.index), row.display);
        EXPECT_EQ(timing::isDivisionMode(row.index), row.divides);
        EXPECT_EQ(timing::indexFromStorageLabel(row.storage), row.index);
        EXPECT_EQ(timing::clampRatioIndex(row.index), row.index);
    }
}

TEST(ClockRatioLadder, OutOfRangeIndicesFallBack)
{
    // Out of range the ratio falls back to 1. Below 0 counts as dividing and above 22 as
    // multiplying, and both labels read "?".
    EXPECT_EQ(timing::ratioValueAt(23), 1.0f);
    EXPECT_EQ(timing::ratioValueAt(-1), 1.0f);
    EXPECT_TRUE(timing::isDivisionMode(-1));
    EXPECT_FALSE(timing::isDivisionMode(23));
    EXPECT_EQ(timing::clampRatioIndex(-5), 0);
    EXPECT_EQ(timing::clampRatioIndex(40), 22);
    EXPECT_STREQ(timing::storageLabel(23), "?");
    EXPECT_STREQ(timing::displayLabel(-1), "?");
}

TEST(ClockRatioLadder, StorageLabelLookupIsExact)
{
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        {"x1", 11},  {"-", -1},  {"X2", -1},   {"x2 ", -1}, {" x2", -1},
        {"x10", 22}, {"/10", 0}, {"x1.0", -1}, {"11", -1},  {"", -1},
    };
    // Only an exact storage label matches: a different case, surrounding spaces, "x1.0", the bare
    // index and the display label "-" all give -1.
    for (const auto& c : cases)
        EXPECT_EQ(timing::indexFromStorageLabel(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(timing::indexFromStorageLabel(nullptr), -1);
}
