/*
 * Checks the velocity controller, which blends a fixed level with a random velocity drawn from a
 * generator seeded through its constructor. The level starts at 100 and is held at 127 at most.
 * The randomization percentage is held within 0 to 100, with non-finite values read as 0. Each
 * call with spread uses one generator output and a spread of 0 uses none, so a twin with the same
 * seed stays in step.
 */
#include "core/modules/velocity/VelocityController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

using core::modules::velocity::VelocityController;

namespace
{
// The documented draw: one generator output scaled to [0, 127).
float documentedDraw(std::mt19937& generator)
{
    // 0x1p-32f is 2 to the power -32, so the 32-bit output becomes a fraction of 1 before it is
    // scaled by 127.
    return static_cast<float>(generator()) * 0x1p-32f * 127.0f;
}
} // namespace

TEST(VelocityController, StartsAtLevel100WithoutSpread)
{
    VelocityController controller(1);
    EXPECT_EQ(controller.getLevel(), 100);
    EXPECT_EQ(controller.getRandomization(), 0.0f);
    EXPECT_EQ(controller.processVelocity(), 100);
}

TEST(VelocityController, SettersClampTheirValues)
{
    const struct
    {
        int level;
        int expected;
    } levels[] = {{0, 0}, {1, 1}, {120, 120}, {127, 127}, {128, 127}, {200, 127}, {255, 127}};
    for (const auto& c : levels)
    {
        VelocityController controller(1);
        // The setter takes a byte, so 255 is a valid argument and still ends up at 127.
        controller.setLevel(static_cast<std::uint8_t>(c.level));
        EXPECT_EQ(controller.getLevel(), c.expected) << c.level;
    }

    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float percent;
        float expected;
    } spreads[] = {{-5.0f, 0.0f},    {0.0f, 0.0f}, {50.0f, 50.0f}, {100.0f, 100.0f},
                   {150.0f, 100.0f}, {inf, 0.0f},  {-inf, 0.0f},   {std::nanf(""), 0.0f}};
    for (const auto& c : spreads)
    {
        VelocityController controller(1);
        // Setting 37 first shows that a rejected value resets to 0 rather than keeping the
        // previous setting.
        controller.setRandomization(37.0f);
        controller.setRandomization(c.percent);
        EXPECT_EQ(controller.getRandomization(), c.expected) << c.percent;
    }
}

TEST(VelocityController, FixedLevelLeavesTheGeneratorAlone)
{
    VelocityController fixedFirst(42);
    VelocityController twin(42);
    fixedFirst.setLevel(120);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(fixedFirst.processVelocity(), 120);

    // After 50 fixed calls the two controllers still produce the same sequence, so those calls
    // drew nothing.
    fixedFirst.setRandomization(100.0f);
    twin.setRandomization(100.0f);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(fixedFirst.processVelocity(), twin.processVelocity());
}

TEST(VelocityController, SpreadMixesTheLevelWithARandomVelocity)
{
    const struct
    {
        int level;
        float percent;
    } cases[] = {{127, 100.0f}, {100, 50.0f}, {0, 25.0f}, {127, 1.0f}};
    for (const auto& c : cases)
    {
        VelocityController controller(2024);
        controller.setLevel(static_cast<std::uint8_t>(c.level));
        controller.setRandomization(c.percent);
        std::mt19937 reference(2024);
        const float r = c.percent / 100.0f;
        for (int i = 0; i < 1000; ++i)
        {
            // For level 100 at 50 %, a draw of 63.5 gives 50 + 31.75 = 81.75, which the int cast
            // truncates to 81.
            const float v = static_cast<float>(c.level) * (1.0f - r) + r * documentedDraw(reference);
            ASSERT_EQ(controller.processVelocity(), static_cast<int>(v))
                << c.level << " " << c.percent << " #" << i;
        }
    }
}

TEST(VelocityController, FullSpreadCoversEveryVelocityBelow127)
{
    VelocityController controller(7);
    controller.setLevel(127);
    controller.setRandomization(100.0f);
    std::set<int> seen;
    for (int i = 0; i < 50000; ++i)
        seen.insert(controller.processVelocity());
    // At level 127 with full spread the result is the draw alone, truncated. So 127 never appears,
    // and 50000 calls reach every value from 0 to 126.
    EXPECT_EQ(seen.size(), 127u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 126);
}
