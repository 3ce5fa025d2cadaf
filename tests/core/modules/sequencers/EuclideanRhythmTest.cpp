/*
 * Tests the two pattern functions: generateEuclideanRhythm, which spreads a number of pulses over
 * a number of steps in a bool buffer, and applyStartOn, which rotates the first steps so that step
 * 0 lands on a chosen 1-based step. The `generated` helper always calls them in that order on a
 * 32-entry buffer, then renders the first `steps` entries as a string of 'x' for a pulse and '.'
 * for a rest. The cases pin the spacing of the pulses, clearing of the whole buffer, the rotation
 * rule, and how both functions treat short, zero, negative or null buffers.
 */
#include "core/modules/sequencers/EuclideanRhythm.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

using core::modules::sequencers::applyStartOn;
using core::modules::sequencers::generateEuclideanRhythm;

namespace
{
// Renders only the first `steps` entries, so anything beyond them in the buffer is checked only by
// tests that render the full length.
std::string text(const bool* pattern, int steps)
{
    std::string s;
    for (int i = 0; i < steps; ++i)
        s += pattern[i] ? 'x' : '.';
    return s;
}

// The buffer length is always 32 and the default startOn of 1 leaves the pattern unrotated; steps,
// pulses and startOn are narrowed to uint8_t as the functions take them.
std::string generated(int steps, int pulses, int startOn = 1)
{
    std::array<bool, 32> pattern{};
    generateEuclideanRhythm(pattern.data(), 32, static_cast<std::uint8_t>(steps),
                            static_cast<std::uint8_t>(pulses));
    applyStartOn(pattern.data(), 32, static_cast<std::uint8_t>(startOn), static_cast<std::uint8_t>(steps));
    return text(pattern.data(), steps);
}
} // namespace

TEST(EuclideanRhythm, SpreadsPulsesEvenlyFromStepZero)
{
    struct Case
    {
        int steps;
        int pulses;
        const char* pattern;
    };
    // Every non-empty pattern begins with a pulse on step 0; zero pulses give all rests, and
    // pulses equal to or above steps (8/8, 8/9) fill every step.
    const Case cases[] = {
        {8, 3, "x..x..x."},
        {5, 2, "x..x."},
        {7, 3, "x..x.x."},
        {12, 5, "x..x.x..x.x."},
        {13, 5, "x..x..x.x..x."},
        {16, 4, "x...x...x...x..."},
        {8, 0, "........"},
        {8, 8, "xxxxxxxx"},
        {8, 9, "xxxxxxxx"},
        {32, 1, "x..............................."},
        {2, 1, "x."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(generated(c.steps, c.pulses), c.pattern) << c.steps << "/" << c.pulses;
}

// The buffer starts all true, so each expectation shows that entries past `steps` are cleared, not
// just left alone.
TEST(EuclideanRhythm, ClearsTheWholeBufferBeforeFilling)
{
    std::array<bool, 32> pattern{};
    pattern.fill(true);
    generateEuclideanRhythm(pattern.data(), 32, 8, 3);
    EXPECT_EQ(text(pattern.data(), 32), "x..x..x." + std::string(24, '.'));

    pattern.fill(true);
    // With zero steps nothing is generated even though pulses is 3, yet all 32 entries are still
    // cleared.
    generateEuclideanRhythm(pattern.data(), 32, 0, 3);
    EXPECT_EQ(text(pattern.data(), 32), std::string(32, '.'));
}

TEST(EuclideanRhythm, StartOnRotatesTheFirstStepOntoTheChosenStep)
{
    struct Case
    {
        int steps;
        int pulses;
        int startOn;
        const char* pattern;
    };
    // StartOn s moves step 0 to index (s - 1) mod steps: for 8/3 with s = 4 the shift is 3, so the
    // pulses on 0, 3 and 6 move to 3, 6 and 1; startOn 0 and 1 both give no shift.
    const Case cases[] = {
        {8, 3, 2, ".x..x..x"},          {8, 3, 4, ".x.x..x."},
        {8, 3, 8, "..x..x.x"},  // startOn == steps: rotated by steps - 1
        {8, 3, 10, ".x..x..x"}, // beyond the pattern: taken modulo steps
        {8, 3, 9, "x..x..x."},  // a whole turn
        {8, 3, 1, "x..x..x."},          {8, 3, 0, "x..x..x."},
        {16, 4, 3, "..x...x...x...x."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(generated(c.steps, c.pulses, c.startOn), c.pattern)
            << c.steps << "/" << c.pulses << " from " << c.startOn;
}

TEST(EuclideanRhythm, RotationLeavesEntriesBeyondStepsAlone)
{
    std::array<bool, 32> pattern{};
    pattern[0] = true;
    pattern[20] = true;
    // Only the first 8 entries take part: the pulse on 0 shifts by 3 - 1 = 2 to index 2, while
    // entry 20 stays where it was.
    applyStartOn(pattern.data(), 32, 3, 8);
    std::string expected(32, '.');
    expected[2] = 'x';
    expected[20] = 'x';
    EXPECT_EQ(text(pattern.data(), 32), expected);

    // With zero steps the rotation does nothing, so the pulse moved to index 2 above is still
    // there.
    applyStartOn(pattern.data(), 32, 5, 0);
    EXPECT_TRUE(pattern[2]);
}

// A length shorter than steps bounds both functions to the buffer.
TEST(EuclideanRhythm, StepsBeyondTheBufferAreBoundedByItsLength)
{
    std::array<bool, 16> guarded{};
    // The four entries on each side of the 8-entry window must stay false; any write outside the
    // window would show up in the rendered 16 entries.
    bool* buffer = guarded.data() + 4; // 8 entries, guarded by 4 on either side

    // 32 steps and 32 pulses fill just the 8 entries the length allows.
    generateEuclideanRhythm(buffer, 8, 32, 32);
    EXPECT_EQ(text(guarded.data(), 16), "....xxxxxxxx....");

    // The result equals the 8-step, 3-pulse pattern, so the step count is cut to the buffer length
    // before the pulses are spread.
    generateEuclideanRhythm(buffer, 8, 20, 3);
    EXPECT_EQ(text(guarded.data(), 16), "....x..x..x.....");

    applyStartOn(buffer, 8, 12, 20); // (12 - 1) mod 8 = 3
    // The pulses on 0, 3 and 6 shift by 3 to 3, 6 and 1 inside the window, which are guarded
    // positions 7, 10 and 5.
    EXPECT_EQ(text(guarded.data(), 16), ".....x.x..x.....");

    // Zero or negative lengths and null buffers must each be ignored; the unchanged string below
    // shows none of these four calls wrote anything.
    generateEuclideanRhythm(buffer, 0, 8, 3);
    applyStartOn(buffer, -4, 2, 8);
    generateEuclideanRhythm(nullptr, 8, 8, 3);
    applyStartOn(nullptr, 8, 2, 8);
    EXPECT_EQ(text(guarded.data(), 16), ".....x.x..x.....");
}
