#pragma once

#include <cmath>

// How long a light triggered by the engine stays lit and how it fades: fully lit for three
// fifths of a sixteenth note (never under 100 ms), then down by 0.78 per 16 ms until it is
// too dim to see; or, for a flash that does not fade, fully lit for a fixed time and then
// dark. Shared by the pattern LEDs, the activity dots and the matrix LEDs.
namespace LightTiming
{
inline constexpr int tickMilliseconds = 16;
inline constexpr double shortestStepMilliseconds = 100.0;
inline constexpr float fadePerTick = 0.78f;
inline constexpr float darkBelow = 0.01f;

// A sixteenth note at bpm, at least 100 ms; 100 ms for no usable tempo (0, negative, NaN).
inline double stepMilliseconds(double bpm)
{
    const auto step = bpm > 0.0 ? 15000.0 / bpm : shortestStepMilliseconds;
    return step >= shortestStepMilliseconds ? step : shortestStepMilliseconds;
}

inline double holdMilliseconds(double bpm)
{
    return stepMilliseconds(bpm) * 3.0 / 5.0;
}

// Brightness elapsed ms after lighting; 0 once below darkBelow.
inline float fadedBrightness(double elapsed, double hold)
{
    if (elapsed < hold)
        return 1.0f;
    const auto level = std::pow(fadePerTick, float((elapsed - hold) / tickMilliseconds));
    return level < darkBelow ? 0.0f : level;
}

// A flash that does not fade: full until flash ms have passed, then dark at once.
inline float heldBrightness(double elapsed, double flash)
{
    return elapsed >= flash ? 0.0f : 1.0f;
}

// The alpha byte of a float alpha: 0 at or below 0, 255 at or above 1, else the nearest.
inline unsigned char alphaByte(float alpha)
{
    if (!(alpha > 0.0f))
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<unsigned char>(std::lround(alpha * 255.0f));
}
} // namespace LightTiming
