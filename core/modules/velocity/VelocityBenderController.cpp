/*
 * Bends velocities by where in the bar each note falls. updatePosition must run once per block
 * first: it stores the bar phase at the block start and the bar speed. processVelocity then
 * extrapolates the phase to the note's sample offset, sums the five weighted sine curves,
 * normalises the sum and scales the velocity by a tanh-shaped gain centred on 1.
 */
#include "core/modules/velocity/VelocityBenderController.h"

#include <algorithm>
#include <cmath>

namespace core::modules::velocity
{

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float weightThreshold = 0.001f;
constexpr float tanhGain = 1.5f;
constexpr float maxVelocity = 127.0f;
} // namespace

void VelocityBenderController::setSliderValue(int index, float value) noexcept
{
    if (index < 0 || index >= numCurves)
        return;
    sliderValues[static_cast<std::size_t>(index)] =
        std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

float VelocityBenderController::getSliderValue(int index) const noexcept
{
    if (index < 0 || index >= numCurves)
        return 0.0f;
    return sliderValues[static_cast<std::size_t>(index)];
}

void VelocityBenderController::updatePosition(double ppqPosition, double bpm, double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    if (std::isfinite(ppqPosition))
    {
        // Remainder that keeps the sign, so a pre-roll position gives a negative phase.
        const double inBar = ppqPosition - quartersPerBar * std::trunc(ppqPosition / quartersPerBar);
        barPhase = static_cast<float>(inBar / quartersPerBar);
    }
    else
    {
        barPhase = 0.0f;
    }

    const bool canMove = std::isfinite(bpm) && std::isfinite(newSampleRate) && newSampleRate > 0.0;
    // E.g. 120 BPM at 48000 Hz: 2 quarters a second is 0.5 bars a second, about 1.04e-5 bars per
    // sample.
    barsPerSample = canMove ? static_cast<float>(bpm / 60.0 * (1.0 / quartersPerBar) / newSampleRate) : 0.0f;
}

std::uint8_t VelocityBenderController::processVelocity(std::uint8_t velocity, int sampleOffset) const noexcept
{
    float g = static_cast<float>(sampleOffset) * barsPerSample + barPhase;
    // Keeps only the fraction, sign included; a negative phase stays negative, which the periodic
    // sines absorb.
    g = g - std::trunc(g);

    float s = 0.0f;
    float weightSum = 0.0f;
    for (std::size_t k = 0; k < numCurves; ++k)
    {
        // With the quarter-period offset, at the start of a period the sine is -1, so a positive
        // weight adds to s and raises the velocity there.
        s -= sliderValues[k] * std::sin((g - phaseOffsets[k]) * (1.0f / periods[k]) * twoPi);
        weightSum += std::abs(sliderValues[k]);
    }
    // Dividing by the weight sum plus one keeps |s| below 1; with all weights near zero the tiny
    // sum is left as is.
    if (weightSum > weightThreshold)
        s = s / (weightSum + 1.0f);

    // The gain runs from 0 to 2 and is 1 at s = 0; e.g. velocity 100 with s = 0.5 gives about
    // 163.5, clamped to 127.
    const float out = static_cast<float>(velocity) * (std::tanh(tanhGain * s) + 1.0f);
    return static_cast<std::uint8_t>(std::clamp(out, 0.0f, maxVelocity));
}

} // namespace core::modules::velocity
