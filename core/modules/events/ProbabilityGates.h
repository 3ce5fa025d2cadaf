#pragma once

#include "core/modules/events/GateRandom.h"

#include <cstdint>

namespace core::modules::velocity
{
class VelocityController;
class VelocityBenderController;
} // namespace core::modules::velocity

namespace core::modules::events
{

// One voice's settings for one gate call. Probabilities are pass chances in percent.
struct ChannelGates
{
    float probabilityPre = 100.0f;
    bool mutePre = false;
    float probabilityPost = 100.0f;
    bool mutePost = false;
    bool soloPost = false;
    std::uint8_t passTag = 0;
};

// Pre-gate results.
inline constexpr std::uint8_t preGatePass = 0;
inline constexpr std::uint8_t preGateProbabilityFailed = 1;
inline constexpr std::uint8_t preGateMuted = 2;

// Post-gate result codes, held in bits 0..7 of the packed result.
inline constexpr std::uint32_t postGatePass = 0;
inline constexpr std::uint32_t postGateProbabilityFailed = 3;
inline constexpr std::uint32_t postGateMuted = 4;
inline constexpr std::uint32_t postGateNotSoloed = 5;
inline constexpr std::uint32_t postGateVelocityZero = 6;
inline constexpr std::uint32_t postGateBenderZero = 7;

constexpr std::uint32_t postGateCode(std::uint32_t result) noexcept
{
    return result & 0xffu;
}

constexpr std::uint8_t postGateVelocity(std::uint32_t result) noexcept
{
    return static_cast<std::uint8_t>((result >> 8) & 0xffu);
}

constexpr std::uint8_t postGateTag(std::uint32_t result) noexcept
{
    return static_cast<std::uint8_t>((result >> 16) & 0xffu);
}

// Decides whether a freshly generated note is collected at all. Takes exactly one draw.
std::uint8_t passPreGates(const ChannelGates& gates, GateGenerator& generator,
                          GateDistribution& distribution);

// Decides whether a note that survived linear drumming is played, and at which velocity:
// bits 0..7 the code, 8..15 the velocity, 16..23 the pass tag (both 0 unless the code is
// 0). Takes exactly one draw, before any other test; asks the velocity stage only when
// the draw, mute and solo let the note through. bender may be null.
std::uint32_t passPostGates(const ChannelGates& gates, bool anySoloActive,
                            velocity::VelocityController& velocity,
                            const velocity::VelocityBenderController* bender, int sampleOffset,
                            GateGenerator& generator, GateDistribution& distribution);

} // namespace core::modules::events
