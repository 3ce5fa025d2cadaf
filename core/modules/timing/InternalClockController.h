#pragma once

#include "core/modules/ClockInfo.h"

#include <atomic>

namespace core::modules::timing
{

// The standalone application's transport. The message thread sets tempo and play state;
// the audio thread advances the position once per block and reads the clock back.
class InternalClockController
{
public:
    static constexpr double minBpm = 40.0;
    static constexpr double maxBpm = 240.0;
    static constexpr double defaultBpm = 120.0;
    static constexpr double defaultSampleRate = 44100.0;

    // Audio thread (or before it runs). A rate of 0 or below, or one that is not finite,
    // is ignored: the position would otherwise become infinite.
    void setSampleRate(double rate) noexcept;

    // Any thread. Clamped to minBpm..maxBpm; a NaN leaves the tempo as it is.
    void setBPM(double newBpm) noexcept;
    void setPlaying(bool shouldPlay) noexcept;

    double getBPM() const noexcept { return bpm.load(); }
    bool isPlaying() const noexcept { return playing.load(); }

    // Audio thread, once per block, before getClockInfo. The first block after a start
    // begins again from position 0.
    void updateClock(int numSamples) noexcept;

    // The position after the last block, and whether that block ran: a start or stop
    // shows only after the next updateClock.
    ClockInfo getClockInfo() const noexcept;

private:
    std::atomic<bool> playing{false};
    std::atomic<double> bpm{defaultBpm};
    double ppqPosition = 0.0;
    double sampleRate = defaultSampleRate;
    bool wasPlaying = false;
};

} // namespace core::modules::timing
