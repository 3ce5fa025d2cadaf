#pragma once

#include <cstdint>
#include <random>

namespace core::modules::velocity
{

// One voice's note velocity: a base level, optionally spread towards a uniformly random
// velocity. Audio thread only.
class VelocityController
{
public:
    static constexpr std::uint8_t maxVelocity = 127;
    static constexpr std::uint8_t defaultLevel = 100;
    static constexpr float maxRandomization = 100.0f;

    explicit VelocityController(std::uint32_t seed);

    // Values above 127 store 127.
    void setLevel(std::uint8_t newLevel) noexcept;

    // Spread in percent, clamped to 0..100; a non-finite value stores 0 so that no NaN
    // can reach the velocity arithmetic.
    void setRandomization(float percent) noexcept;

    std::uint8_t getLevel() const noexcept { return level; }
    float getRandomization() const noexcept { return randomization; }

    // The next velocity, 0..127. Draws one random value only while the spread is above 0,
    // so a fixed level leaves the generator where it was.
    std::uint8_t processVelocity();

private:
    std::uint8_t level = defaultLevel;
    float randomization = 0.0f;
    std::mt19937 generator;
    std::uniform_real_distribution<float> distribution{0.0f, static_cast<float>(maxVelocity)};
};

} // namespace core::modules::velocity
