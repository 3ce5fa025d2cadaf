/*
 * Runs a voice's two probability gates: each takes one draw kept below the distribution's upper
 * end, scales it by 100 and compares it with the pass chance, and the post gate then applies mute,
 * solo and the velocity stages and packs its outcome into one word.
 */
#include "core/modules/events/ProbabilityGates.h"

#include "core/modules/velocity/VelocityBenderController.h"
#include "core/modules/velocity/VelocityController.h"

namespace core::modules::events
{

namespace
{
constexpr float percent = 100.0f;
}

std::uint8_t passPreGates(const ChannelGates& gates, GateGenerator& generator, GateDistribution& distribution)
{
    const float u = drawBelowUpperEnd(generator, distribution);
    // The chance must be strictly above the scaled draw: a draw of 0.3 scales to 30, which passes
    // a chance of 50 but not one of 30; mute is looked at only after the draw passed.
    if (gates.probabilityPre > u * percent)
        return gates.mutePre ? preGateMuted : preGatePass;
    return preGateProbabilityFailed;
}

std::uint32_t passPostGates(const ChannelGates& gates, bool anySoloActive,
                            velocity::VelocityController& velocity,
                            const velocity::VelocityBenderController* bender, int sampleOffset,
                            GateGenerator& generator, GateDistribution& distribution)
{
    const float u = drawBelowUpperEnd(generator, distribution);
    // The negated test also fails a chance that is NaN.
    if (!(gates.probabilityPost > u * percent))
        return postGateProbabilityFailed;
    if (gates.mutePost)
        return postGateMuted;
    if (anySoloActive && !gates.soloPost)
        return postGateNotSoloed;

    std::uint8_t v = velocity.processVelocity();
    if (v == 0)
        return postGateVelocityZero;
    if (bender != nullptr)
    {
        v = bender->processVelocity(v, sampleOffset);
        if (v == 0)
            return postGateBenderZero;
    }
    // For example, velocity 100 with pass tag 3 packs as 0x036400.
    return postGatePass | static_cast<std::uint32_t>(v) << 8 |
           static_cast<std::uint32_t>(gates.passTag) << 16;
}

} // namespace core::modules::events
