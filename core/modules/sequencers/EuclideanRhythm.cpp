/*
 * Builds and rotates euclidean hit patterns in a caller's bool array. generateEuclideanRhythm
 * clears the whole array and fills its first steps with an overflow bucket. applyStartOn rotates
 * that same prefix, so it belongs after generation. Both cap the step count through boundedSteps,
 * so neither touches entries past length.
 */
#include "core/modules/sequencers/EuclideanRhythm.h"

#include <algorithm>

namespace core::modules::sequencers
{

namespace
{
// Returns 0 for a null or empty array, which both callers treat as nothing to do. Otherwise it
// returns steps capped by the array length: steps 40 with length 32 gives 32.
int boundedSteps(const bool* pattern, int length, std::uint8_t steps) noexcept
{
    if (pattern == nullptr || length <= 0)
        return 0;
    return std::min(static_cast<int>(steps), length);
}
} // namespace

void generateEuclideanRhythm(bool* pattern, int length, std::uint8_t steps, std::uint8_t pulses) noexcept
{
    const int n = boundedSteps(pattern, length, steps);
    if (pattern != nullptr && length > 0)
        std::fill(pattern, pattern + length, false);

    const int hits = pulses;
    if (n == 0 || hits == 0)
        return;
    if (hits >= n)
    {
        std::fill(pattern, pattern + n, true);
        return;
    }

    // A bucket that overflows `hits` times in `n` additions; starting it one addition short
    // of full puts the first hit on step 0.
    int bucket = n - hits;
    // Worked case, n 8 and hits 3: the bucket starts at 5 and reads 8, 3, 6, 9, 4, 7, 10, 5, so it
    // overflows on steps 0, 3 and 6.
    for (int i = 0; i < n; ++i)
    {
        bucket += hits;
        if (bucket >= n)
        {
            pattern[i] = true;
            bucket -= n;
        }
    }
}

void applyStartOn(bool* pattern, int length, std::uint8_t startOn, std::uint8_t steps) noexcept
{
    const int n = boundedSteps(pattern, length, steps);
    if (n == 0 || startOn < 2)
        return;
    // With startOn 3 and n 8 the shift is 2, and the rotate moves the last two entries to the
    // front. Entry 0 then sits at index 2, which is 1-based step 3.
    const int shift = (startOn - 1) % n;
    if (shift == 0)
        return;
    std::rotate(pattern, pattern + (n - shift), pattern + n);
}

} // namespace core::modules::sequencers
