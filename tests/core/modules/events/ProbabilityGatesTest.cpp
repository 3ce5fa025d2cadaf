/*
 * Tests the event probability gates. A pre gate draws once and reports a pass, a probability
 * failure or a mute. A post gate also draws once, checks mute and solo, then asks a velocity
 * controller (optionally bent by a bender at a sample offset) and packs code, velocity and tag
 * into one integer. The helpers build generators whose next output is a chosen extreme, so the
 * edges of the uniform draw can be pinned. PostGateStage keeps one generator and distribution
 * across calls, so consecutive passes consume successive draws.
 */
#include "core/modules/events/ProbabilityGates.h"

#include "core/modules/velocity/VelocityBenderController.h"
#include "core/modules/velocity/VelocityController.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace events = core::modules::events;
using core::modules::velocity::VelocityBenderController;
using core::modules::velocity::VelocityController;

namespace
{
// Modulus of the generator recurrence that generatorAbout inverts; it is the prime 2^31 - 1, so
// every nonzero residue below it has an inverse.
constexpr std::uint64_t kModulus = 2147483647;

// Square-and-multiply: each set bit of exponent multiplies the current square into result.
// Operands stay below the modulus, so every product is under 2^62 and fits 64 bits. Example:
// powMod(3, 5) multiplies 3 and 81 to give 243.
constexpr std::uint64_t powMod(std::uint64_t base, std::uint64_t exponent)
{
    std::uint64_t result = 1;
    base %= kModulus;
    while (exponent > 0)
    {
        if (exponent & 1)
            result = result * base % kModulus;
        base = base * base % kModulus;
        exponent >>= 1;
    }
    return result;
}

// A generator whose next output is the given value: state = value / 48271 (mod m).
events::GateGenerator generatorAbout(std::uint64_t nextOutput)
{
    // With a prime modulus, 48271^(m-2) is the inverse of 48271, so multiplying the wanted output
    // by it gives the state one step before that output.
    const std::uint64_t inverse = powMod(48271, kModulus - 2);
    // Both factors are below m, so the product fits 64 bits, and the reduced value fits the 32-bit
    // state.
    return events::GateGenerator(static_cast<std::uint32_t>(nextOutput * inverse % kModulus));
}

// The two ends of the output range that the tests push through the draw.
constexpr std::uint64_t kLargestOutput = kModulus - 1;
constexpr std::uint64_t kSmallestOutput = 1;

// Sets only the pre-gate fields; every other field keeps the ChannelGates defaults.
events::ChannelGates pre(float probability, bool mute = false)
{
    events::ChannelGates gates;
    gates.probabilityPre = probability;
    gates.mutePre = mute;
    return gates;
}

// Sets only the post probability; mute, solo and tag keep their defaults.
events::ChannelGates post(float probability)
{
    events::ChannelGates gates;
    gates.probabilityPost = probability;
    return gates;
}

// The tests expect draws from this distribution to land in [0, 1), never reaching 1.
events::GateDistribution unitDistribution()
{
    return events::GateDistribution(0.0f, 1.0f);
}

// The post gates with their own generator and draw, and a velocity controller at level 120
// that another controller (or one with a bender) can stand in for.
struct PostGateStage
{
    explicit PostGateStage(std::uint32_t seed)
        : generator(seed)
    {
        velocity.setLevel(120);
    }

    // Uses the stage's own controller, with no bender, at offset 0.
    std::uint32_t pass(const events::ChannelGates& gates, bool anySoloActive = false)
    {
        return passWith(velocity, nullptr, 0, gates, anySoloActive);
    }

    std::uint32_t passWith(VelocityController& controller, const VelocityBenderController* bender,
                           int sampleOffset, const events::ChannelGates& gates, bool anySoloActive = false)
    {
        return events::passPostGates(gates, anySoloActive, controller, bender, sampleOffset, generator,
                                     distribution);
    }

    events::GateDistribution distribution = unitDistribution();
    events::GateGenerator generator;
    // The constructor sets the level to 120; tests may change it through this member before
    // calling passWith.
    VelocityController velocity{1};
};
} // namespace

TEST(ProbabilityGates, TheExtremeGeneratorValuesGiveDrawsInsideTheUnitRange)
{
    auto distribution = unitDistribution();
    auto largest = generatorAbout(kLargestOutput);
    // Copying the generator lets the test read its next output without advancing the one used for
    // the draw.
    auto peek = largest;
    ASSERT_EQ(peek(), kLargestOutput);
    const float high = events::drawBelowUpperEnd(largest, distribution);
    EXPECT_LT(high, 1.0f);
    EXPECT_GT(high, 0.9999f);

    // The smallest output must map to exactly 0, and the largest to just under 1.
    auto smallest = generatorAbout(kSmallestOutput);
    EXPECT_EQ(events::drawBelowUpperEnd(smallest, distribution), 0.0f);
}

// Both gates are checked at both ends of the output range, then over 20000 alternating pre draws,
// so 0 and 100 hold whatever the draw.
TEST(ProbabilityGates, ZeroAlwaysFailsAndHundredAlwaysPasses)
{
    VelocityController velocity(1);
    for (auto output : {kSmallestOutput, kLargestOutput})
    {
        auto distribution = unitDistribution();
        auto g1 = generatorAbout(output);
        EXPECT_EQ(events::passPreGates(pre(0.0f), g1, distribution), events::preGateProbabilityFailed)
            << output;
        auto g2 = generatorAbout(output);
        EXPECT_EQ(events::passPreGates(pre(100.0f), g2, distribution), events::preGatePass) << output;
        auto g3 = generatorAbout(output);
        EXPECT_EQ(events::passPostGates(post(0.0f), false, velocity, nullptr, 0, g3, distribution),
                  events::postGateProbabilityFailed)
            << output;
        auto g4 = generatorAbout(output);
        // A post pass also packs velocity and tag, so only the code part is compared.
        EXPECT_EQ(events::postGateCode(
                      events::passPostGates(post(100.0f), false, velocity, nullptr, 0, g4, distribution)),
                  events::postGatePass)
            << output;
    }

    events::GateGenerator generator(99);
    auto distribution = unitDistribution();
    for (int i = 0; i < 20000; ++i)
    {
        ASSERT_EQ(events::passPreGates(pre(0.0f), generator, distribution), events::preGateProbabilityFailed);
        ASSERT_EQ(events::passPreGates(pre(100.0f), generator, distribution), events::preGatePass);
    }
}

// Over 20000 draws the pass percentage must lie within 1.5 points of the setting; one generator
// runs on across all three settings.
TEST(ProbabilityGates, PassRateFollowsTheProbability)
{
    events::GateGenerator generator(12345);
    auto distribution = unitDistribution();
    for (float probability : {10.0f, 30.0f, 75.0f})
    {
        int passes = 0;
        const int trials = 20000;
        for (int i = 0; i < trials; ++i)
            passes += events::passPreGates(pre(probability), generator, distribution) == events::preGatePass;
        EXPECT_NEAR(100.0 * passes / trials, probability, 1.5) << probability;
    }
}

TEST(ProbabilityGates, EachGateTakesExactlyOneDraw)
{
    auto distribution = unitDistribution();
    VelocityController velocity(1);
    for (float probability : {0.0f, 50.0f, 100.0f})
    {
        events::GateGenerator generator(777);
        // The copy, advanced with discard(1), shows that passing or failing, each gate moves the
        // generator exactly one step.
        auto expected = generator;
        events::passPreGates(pre(probability), generator, distribution);
        expected.discard(1);
        EXPECT_EQ(generator, expected) << "pre " << probability;

        events::passPostGates(post(probability), false, velocity, nullptr, 0, generator, distribution);
        expected.discard(1);
        EXPECT_EQ(generator, expected) << "post " << probability;
    }
}

// A muted pre gate still draws: at probability 100 it reports a mute, but at 0 the probability
// failure wins.
TEST(ProbabilityGates, MuteIsDecidedAfterTheDraw)
{
    auto distribution = unitDistribution();
    events::GateGenerator generator(5);
    EXPECT_EQ(events::passPreGates(pre(100.0f, true), generator, distribution), events::preGateMuted);
    EXPECT_EQ(events::passPreGates(pre(0.0f, true), generator, distribution),
              events::preGateProbabilityFailed);
}

TEST(ProbabilityGates, FailedPostDrawLeavesTheVelocityStageAlone)
{
    auto distribution = unitDistribution();
    events::GateGenerator generator(3);
    VelocityController velocity(21);
    VelocityController twin(21);
    // Both controllers are built alike, so they give the same velocity sequence as long as each is
    // asked equally often.
    for (auto* controller : {&velocity, &twin})
    {
        controller->setLevel(127);
        controller->setRandomization(50.0f); // 63..126, never 0
    }

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(events::passPostGates(post(0.0f), false, velocity, nullptr, 0, generator, distribution),
                  events::postGateProbabilityFailed);
    // Equal next outputs show that the ten failures never asked velocity for a value.
    EXPECT_EQ(velocity.processVelocity(), twin.processVelocity());

    // A pass asks the velocity stage exactly once.
    const auto result =
        events::passPostGates(post(100.0f), false, velocity, nullptr, 0, generator, distribution);
    // The call inside the pass pairs with twin's call here, and the next line compares their
    // second outputs.
    EXPECT_EQ(events::postGateVelocity(result), twin.processVelocity());
    EXPECT_EQ(velocity.processVelocity(), twin.processVelocity());
}

// Walks the non-pass codes: mute, not soloed while some solo is active, zero from the controller
// and zero after the bender. The stage's generator keeps running across all of them.
TEST(ProbabilityGates, PostResultCodes)
{
    PostGateStage stage(11);

    auto muted = post(100.0f);
    muted.mutePost = true;
    EXPECT_EQ(stage.pass(muted), events::postGateMuted);

    auto soloed = post(100.0f);
    EXPECT_EQ(stage.pass(soloed, true), events::postGateNotSoloed);
    soloed.soloPost = true;
    EXPECT_EQ(events::postGateCode(stage.pass(soloed, true)), events::postGatePass);

    VelocityController silent(1);
    silent.setLevel(0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(stage.passWith(silent, nullptr, 0, post(100.0f)), events::postGateVelocityZero);

    // Every curve at -1 on the downbeat scales by about 0.15: 6 becomes 0, 7 becomes 1.
    VelocityBenderController bender;
    for (int k = 0; k < 5; ++k)
        bender.setSliderValue(k, -1.0f);
    // Position 0 at 120 bpm and 48000 Hz puts the bender on the downbeat.
    bender.updatePosition(0.0, 120.0, 48000.0);
    VelocityController quiet(1);
    quiet.setLevel(6);
    EXPECT_EQ(stage.passWith(quiet, &bender, 0, post(100.0f)), events::postGateBenderZero);
    quiet.setLevel(7);
    // The whole word is compared: a pass code with velocity 1 shifted into bits 8 and up and no
    // tag.
    EXPECT_EQ(stage.passWith(quiet, &bender, 0, post(100.0f)), events::postGatePass | 1u << 8);
}

TEST(ProbabilityGates, PassPacksVelocityAndTag)
{
    PostGateStage stage(8);
    auto gates = post(100.0f);
    gates.passTag = 0xab;

    const auto result = stage.pass(gates);
    // Velocity 120 is 0x78, so the word is 0xab7800: code in the low byte, velocity in the next,
    // tag above.
    EXPECT_EQ(result, 0u | 120u << 8 | 0xabu << 16);
    EXPECT_EQ(events::postGateCode(result), events::postGatePass);
    EXPECT_EQ(events::postGateVelocity(result), 120);
    EXPECT_EQ(events::postGateTag(result), 0xab);

    // Any other code carries neither velocity nor tag.
    gates.probabilityPost = 0.0f;
    // A failure returns only its code, with no velocity or tag bits.
    EXPECT_EQ(stage.pass(gates), events::postGateProbabilityFailed);

    // The bender bends the controller's velocity at the note's offset.
    VelocityBenderController bender;
    bender.setSliderValue(0, 1.0f);
    bender.updatePosition(0.0, 120.0, 48000.0);
    stage.velocity.setLevel(60);
    gates.probabilityPost = 100.0f;
    // With slider 0 at +1, level 60 becomes 98 at offset 0 and 21 at offset 48000, following the
    // bender curve at those positions.
    EXPECT_EQ(events::postGateVelocity(stage.passWith(stage.velocity, &bender, 0, gates)), 98);
    EXPECT_EQ(events::postGateVelocity(stage.passWith(stage.velocity, &bender, 48000, gates)), 21);
}
