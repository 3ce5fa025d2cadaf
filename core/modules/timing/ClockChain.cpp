/*
 * Turns the host clock into one voice's position. The divider scales position and tempo by the
 * clock ratio, swing warps the divided position, and a shift below the centre reads the voice
 * ahead. Leading samples that still lie before position 0 are counted as pre-roll. Result keeps
 * the output of each stage, and process reads only the settings, so repeated calls with the same
 * input agree.
 */
#include "core/modules/timing/ClockChain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace core::modules::timing
{

namespace
{
constexpr double ticksPerQuarter = 1920.0;
constexpr int lastAdvanceIndex = 62;

// How far a shift value of 0..63 reads the voice ahead, in 1920ths of a quarter note:
// entry i = 945 - 15 i.
constexpr std::array<std::int32_t, 64> advancePpqTable = []
{
    std::array<std::int32_t, 64> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = 945 - 15 * static_cast<std::int32_t>(i);
    return table;
}();

double earlierShiftInQuarters(float shift)
{
    // The shift is clamped to 0..62 and interpolated between neighbouring entries. Shift 10.5
    // gives 795 + 0.5·(780 − 795) = 787.5 ticks, about 0.41 of a quarter. A fraction below 0.001
    // takes the entry as it is, and i < 62 keeps i + 1 inside the table.
    const double s = std::clamp(static_cast<double>(shift), 0.0, static_cast<double>(lastAdvanceIndex));
    const auto i = static_cast<std::size_t>(s);
    const double fraction = s - static_cast<double>(i);
    double ticks = advancePpqTable[i];
    if (i < lastAdvanceIndex && fraction >= 0.001)
        ticks += fraction * (advancePpqTable[i + 1] - ticks);
    return ticks / ticksPerQuarter;
}
} // namespace

ClockChain::Result ClockChain::process(const ClockInfo& info, double sampleRate,
                                       int numSamples) const noexcept
{
    Result result;
    result.clock = divider.processClockInfo(info);

    double ppq = swing.applySwingToPPQ(result.clock.ppqPosition, divider.getEffectiveRatio());
    // A shift of 62.9 still clamps to entry 62 and reads 15 ticks ahead; only 62.95 and above read
    // nothing.
    if (static_cast<double>(shift) < noAdvanceFromShift)
        ppq += earlierShiftInQuarters(shift);
    result.shiftedPpq = ppq;

    std::int32_t preroll = 0;
    const double bpm = result.clock.bpm;
    if (sampleRate > 0.0 && ppq < 0.0 && bpm > 0.0)
    {
        const double quartersPerSample = bpm / (sampleRate * 60.0);
        // Compared as doubles first, so a position far before 0 cannot overflow the count.
        const double samplesBeforeZero = std::ceil(-ppq / quartersPerSample);
        const int available = std::max(numSamples, 0);
        // With only 16 samples in the block, preroll is 16 and startPpq stays negative.
        preroll = samplesBeforeZero >= available ? available : static_cast<std::int32_t>(samplesBeforeZero);
        ppq += preroll * quartersPerSample;
    }
    result.prerollSamples = preroll;
    result.startPpq = ppq;
    return result;
}

void ClockChain::reset() noexcept
{
    divider.reset();
    swing.reset();
}

} // namespace core::modules::timing
