/*
 * Advances the standalone transport's quarter-note position from each block's length, the tempo
 * and the sample rate. Tempo and play flag are atomics any thread may write, while the position,
 * sample rate and wasPlaying belong to the audio thread.
 */
#include "core/modules/timing/InternalClockController.h"

#include <algorithm>
#include <cmath>

namespace core::modules::timing
{

void InternalClockController::setSampleRate(double rate) noexcept
{
    if (!(rate > 0.0) || !std::isfinite(rate))
        return;
    sampleRate = rate;
}

void InternalClockController::setBPM(double newBpm) noexcept
{
    if (std::isnan(newBpm))
        return;
    // Infinities clamp too, e.g. 300 gives 240 and 10 gives 40, so the tempo is never 0 in the
    // division in updateClock.
    bpm.exchange(std::clamp(newBpm, minBpm, maxBpm));
}

void InternalClockController::setPlaying(bool shouldPlay) noexcept
{
    playing.exchange(shouldPlay);
}

void InternalClockController::updateClock(int numSamples) noexcept
{
    if (!playing.load())
    {
        wasPlaying = false;
        return;
    }
    // wasPlaying is only false after a stopped block, so a restart rewinds to 0.
    if (!wasPlaying)
        ppqPosition = 0.0;
    wasPlaying = true;
    // At 120 BPM and 44100 Hz a quarter lasts 22050 samples, so a 512-sample block adds about
    // 0.0232.
    const double samplesPerQuarter = (60.0 / bpm.load()) * sampleRate;
    ppqPosition += numSamples / samplesPerQuarter;
}

ClockInfo InternalClockController::getClockInfo() const noexcept
{
    return {ppqPosition, bpm.load(), wasPlaying, 0};
}

} // namespace core::modules::timing
