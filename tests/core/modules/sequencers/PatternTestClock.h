#pragma once

// A clock on which every sixteenth lasts exactly 16 samples: 120 BPM at 128 Hz gives
// 1/64 quarter note per sample, a power of two, so step boundaries fall on exact samples.
namespace mivo::test::pattern_clock
{
inline constexpr double sampleRate = 128.0;
inline constexpr double bpm = 120.0;
inline constexpr int samplesPerStep = 16;
inline constexpr int samplesPerCycle = 32 * samplesPerStep;

// Position, in quarter notes, of a sample counted from position 0.
constexpr double ppqAt(int sample)
{
    return sample / 64.0;
}
} // namespace mivo::test::pattern_clock
