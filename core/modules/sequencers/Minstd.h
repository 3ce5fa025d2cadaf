#pragma once

#include <cstdint>

namespace core::modules::sequencers::minstd
{

// The Park-Miller "minimal standard" generator: cheap, allocation-free and with a fixed,
// documented sequence, so a seed always replays the same pattern variations.
inline constexpr std::uint32_t modulus = 2147483647u;
inline constexpr std::uint32_t multiplier = 48271u;

// A state of 0 would stay 0 for ever; such seeds start from 1 instead.
constexpr std::uint32_t stateFromSeed(std::uint32_t seed) noexcept
{
    const std::uint32_t state = seed % modulus;
    return state == 0 ? 1u : state;
}

// Advances the state and returns it (1..2147483646).
constexpr std::uint32_t next(std::uint32_t& state) noexcept
{
    state = static_cast<std::uint32_t>(static_cast<std::uint64_t>(state) * multiplier % modulus);
    return state;
}

} // namespace core::modules::sequencers::minstd
