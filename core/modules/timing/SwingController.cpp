#include "core/modules/timing/SwingController.h"

#include <algorithm>
#include <cmath>

namespace core::modules::timing
{

void SwingController::setSwingAmount(float amount) noexcept
{
    swingAmount = std::clamp(amount, -maxSwingAmount, maxSwingAmount);
}

double SwingController::applySwingToPPQ(double ppq, float ratio) const noexcept
{
    if (ppq < 0.0 || std::abs(swingAmount) < minAudibleSwing)
        return ppq;

    const double sixteenth = (ratio > 0.0f ? static_cast<double>(ratio) : 1.0) * stepSize;
    const double sixteenths = ppq / sixteenth;

    // Parity through fmod rather than an integer cast: any finite position is safe.
    const auto swings = [this](double index)
    {
        const bool even = std::fmod(index, 2.0) == 0.0;
        return swingAmount >= 0.0f ? even : !even;
    };

    // The tolerance may switch the read-ahead on a little before a swinging sixteenth, but
    // never off before the sixteenth really ends: a block that stopped reading ahead while
    // still inside that sixteenth would re-enter the step it had already left.
    const double current = std::floor(sixteenths);
    const double upcoming = std::floor(sixteenths + boundaryTolerance);
    if (!swings(current) && !swings(upcoming))
        return ppq;

    return ppq + sixteenth * 0.5 * std::abs(static_cast<double>(swingAmount)) / 100.0;
}

} // namespace core::modules::timing
