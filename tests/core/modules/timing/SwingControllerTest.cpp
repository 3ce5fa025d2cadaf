#include "core/modules/timing/SwingController.h"

#include <gtest/gtest.h>

namespace timing = core::modules::timing;

namespace
{
timing::SwingController swingOf(float amount)
{
    timing::SwingController swing;
    swing.setSwingAmount(amount);
    return swing;
}
} // namespace

TEST(SwingController, Defaults)
{
    timing::SwingController swing;
    EXPECT_EQ(swing.getSwingAmount(), 0.0f);
    EXPECT_EQ(swing.getStepSize(), 0.25);
    EXPECT_EQ(swing.applySwingToPPQ(0.0, 1.0f), 0.0);
}

TEST(SwingController, AmountIsClampedToNinetyNinePercent)
{
    EXPECT_EQ(swingOf(120.0f).getSwingAmount(), 99.0f);
    EXPECT_EQ(swingOf(-150.0f).getSwingAmount(), -99.0f);
    EXPECT_EQ(swingOf(-42.5f).getSwingAmount(), -42.5f);
}

TEST(SwingController, ReadsAlternateSixteenthsAhead)
{
    const struct
    {
        float amount;
        double ppq;
        float ratio;
        double expected;
    } cases[] = {
        {50.0f, 0.0, 1.0f, 0.0625},  // sixteenth 0 swings
        {50.0f, 0.3, 1.0f, 0.3},     // sixteenth 1 does not
        {50.0f, 0.55, 1.0f, 0.6125}, // sixteenth 2 does
        {-50.0f, 0.0, 1.0f, 0.0},     {-50.0f, 0.3, 1.0f, 0.3625},
        {99.0f, 0.0, 1.0f, 0.12375},                            // at most 0.495 of a sixteenth
        {-99.0f, 0.3, 1.0f, 0.42375}, {0.005f, 0.0, 1.0f, 0.0}, // below 0.01 %: no swing
        {-0.005f, 0.3, 1.0f, 0.3},    {0.01f, 0.0, 1.0f, 0.0000125},
        {50.0f, -0.2, 1.0f, -0.2}, // never before position 0
        {50.0f, 0.4, 2.0f, 0.525}, // "x2": a transport sixteenth is 0.5 of the voice's quarter
        {50.0f, 0.6, 2.0f, 0.6},      {50.0f, 0.1, 0.5f, 0.13125}, // "/2": a transport sixteenth is 0.125
        {50.0f, 0.13, 0.5f, 0.13},    {50.0f, 0.0, 0.0f, 0.0625},  // no ratio counts as 1
        {50.0f, 0.3, -2.0f, 0.3},
    };
    for (const auto& c : cases)
    {
        const auto swing = swingOf(c.amount);
        EXPECT_NEAR(swing.applySwingToPPQ(c.ppq, c.ratio), c.expected, 1e-7)
            << "swing " << c.amount << " at " << c.ppq << ", ratio " << c.ratio;
    }
}

TEST(SwingController, TheToleranceSwitchesReadAheadOnEarlyButNeverOffEarly)
{
    // 0.0001 quarter notes is 0.0004 sixteenths: inside the 0.001 tolerance.
    const double justBefore = 0.0001;
    const struct
    {
        float amount;
        double ppq;
        bool swung;
    } cases[] = {
        {50.0f, 0.5 - justBefore, true},   // sixteenth 1, next to 2: on early
        {50.0f, 0.25 - justBefore, true},  // still in sixteenth 0: stays on
        {50.0f, 0.25 - 0.001, true},       // outside the tolerance, in sixteenth 0
        {50.0f, 0.5 - 0.001, false},       // outside the tolerance, in sixteenth 1
        {-50.0f, 0.25 - justBefore, true}, // sixteenth 0, next to 1: on early
        {-50.0f, 0.5 - justBefore, true},  // still in sixteenth 1: stays on
        {-50.0f, 0.5 - 0.001, true},       {-50.0f, 0.75 - 0.001, false},
    };
    for (const auto& c : cases)
    {
        const auto swing = swingOf(c.amount);
        const double offset = swing.applySwingToPPQ(c.ppq, 1.0f) - c.ppq;
        EXPECT_NEAR(offset, c.swung ? 0.0625 : 0.0, 1e-12) << "swing " << c.amount << " at " << c.ppq;
    }
}
