#pragma once

namespace core::modules::timing
{

// Moves alternate sixteenths of a voice earlier. While a block starts in a sixteenth that
// swings, the whole block is read ahead by a share of a sixteenth, so the next sixteenth's
// step arrives early; a positive amount swings the even sixteenths' blocks (the odd
// sixteenths come early), a negative amount the odd ones.
class SwingController
{
public:
    static constexpr float maxSwingAmount = 99.0f; // percent, either sign
    static constexpr float minAudibleSwing = 0.01f;
    static constexpr double defaultStepSize = 0.25; // one sixteenth, in quarter notes

    // A position this close below a sixteenth boundary (in sixteenths) already counts as
    // the next sixteenth when deciding whether to read ahead.
    static constexpr double boundaryTolerance = 0.001;

    // Clamped to -maxSwingAmount..maxSwingAmount.
    void setSwingAmount(float amount) noexcept;
    float getSwingAmount() const noexcept { return swingAmount; }
    double getStepSize() const noexcept { return stepSize; }

    // The position a block starting at ppq is read from. ratio is the voice's effective
    // clock ratio, so the swing grid stays on the transport's sixteenths at any ratio;
    // 0 or below counts as 1. Positions before 0 are never swung.
    double applySwingToPPQ(double ppq, float ratio) const noexcept;

    // Keeps no state between blocks.
    void reset() noexcept {}

private:
    float swingAmount = 0.0f;
    double stepSize = defaultStepSize;
};

} // namespace core::modules::timing
