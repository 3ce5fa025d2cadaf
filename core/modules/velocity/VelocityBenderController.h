#pragma once

#include <array>
#include <cstdint>

namespace core::modules::velocity
{

// The accent bender: five periodic curves over a four-quarter bar (whole bar, half bar,
// quarter, quarter triplet, eighth), each weighted -1..1, scale a velocity up on the
// strong parts of the bar and down on the weak ones. One instance serves all voices;
// the bar position is taken once per block and each note is bent at its own offset.
class VelocityBenderController
{
public:
    static constexpr int numCurves = 5;
    static constexpr double quartersPerBar = 4.0;

    // Curve periods in bars: 1n, 2n, 4n, 4nt, 8n.
    static constexpr std::array<float, numCurves> periods{1.0f, 0.5f, 0.25f, 1.0f / 6.0f, 0.125f};

    // A quarter of each period, so that every curve peaks at the start of its period.
    static constexpr std::array<float, numCurves> phaseOffsets{0.25f, 0.125f, 0.0625f, 0.0417f, 0.03125f};

    // Slider weights are clamped to -1..1; an index outside 0..4 is ignored and a
    // non-finite weight stores 0.
    void setSliderValue(int index, float value) noexcept;
    float getSliderValue(int index) const noexcept;

    // Takes the bar phase at the block start and the bar speed for the block. Without a
    // usable sample rate (0 or below, not finite) or tempo (not finite) the bar stands
    // still for the block, and an unknown position counts as the bar start.
    void updatePosition(double ppqPosition, double bpm, double newSampleRate) noexcept;

    // The velocity bent for a note at sampleOffset within the current block, 0..127.
    std::uint8_t processVelocity(std::uint8_t velocity, int sampleOffset) const noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    float getBarPhase() const noexcept { return barPhase; }
    float getBarsPerSample() const noexcept { return barsPerSample; }

private:
    std::array<float, numCurves> sliderValues{};
    double sampleRate = 44100.0;
    float barPhase = 0.0f;
    float barsPerSample = 0.0f;
};

} // namespace core::modules::velocity
