#pragma once

#include <cstdint>

namespace core::modules::sequencers
{

// Clears `length` entries of the pattern, then spreads `pulses` hits over its first `steps`
// entries as evenly as integer steps allow, with a hit on entry 0 whenever pulses >= 1.
// steps is bounded by length, so no call writes past the array.
void generateEuclideanRhythm(bool* pattern, int length, std::uint8_t steps, std::uint8_t pulses) noexcept;

// Rotates the first `steps` entries to the right so that the pattern's first step lands on
// the 1-based step `startOn` (taken modulo steps). steps is bounded by length.
void applyStartOn(bool* pattern, int length, std::uint8_t startOn, std::uint8_t steps) noexcept;

} // namespace core::modules::sequencers
