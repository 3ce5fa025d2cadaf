/*
 * Gives each note a velocity from the base level and the random spread. The generator is seeded
 * once, so the same seed and the same order of calls repeat the same velocities.
 */
#include "core/modules/velocity/VelocityController.h"

#include <algorithm>
#include <cmath>

namespace core::modules::velocity
{

VelocityController::VelocityController(std::uint32_t seed)
    : generator(seed)
{
}

void VelocityController::setLevel(std::uint8_t newLevel) noexcept
{
    level = std::min(newLevel, maxVelocity);
}

void VelocityController::setRandomization(float percent) noexcept
{
    if (!std::isfinite(percent) || percent < 0.0f)
        randomization = 0.0f;
    else
        randomization = std::min(percent, maxRandomization);
}

std::uint8_t VelocityController::processVelocity()
{
    float v = static_cast<float>(level);
    if (randomization > 0.0f)
    {
        const float u = distribution(generator);
        const float r = randomization / 100.0f;
        // Linear blend of level and draw: level 100, spread 50 and a draw of 20 give 50 + 10 = 60;
        // at 100 only the draw remains.
        v = static_cast<float>(level) * (1.0f - r) + r * u;
    }
    v = std::clamp(v, 0.0f, static_cast<float>(maxVelocity));
    // The cast truncates, so 126.9 becomes 126.
    return static_cast<std::uint8_t>(v);
}

} // namespace core::modules::velocity
