// What construction leaves behind: voice notes and channels, and the order in which the
// generators take their seeds (which a fixed seed sequence relies on).
#include "plugin/PluginProcessor.h"
#include "tests/support/ScopedSeedSequence.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets its own TemporaryHome, which lives exactly as long as the fixture.
class ProcessorConstruction : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
};

std::vector<std::int64_t> humanizedDueSamples(core::bindings::midi::MidiShiftBuffer& buffer)
{
    // Six identical note-ons are handed over at once with humanize at 127. The spread of their due
    // samples comes from the buffer's random stream, so two buffers on the same seed give the same
    // list.
    buffer.setSampleRate(48000.0);
    buffer.setHumanize(127.0f);
    for (int i = 0; i < 6; ++i)
        buffer.handOver(0x99, 36, 100, 0, 10);
    std::vector<std::int64_t> due;
    for (const auto& event : buffer.getEvents())
        due.push_back(event.dueSample);
    return due;
}

std::vector<int> randomVelocities(core::modules::velocity::VelocityController& velocity)
{
    // At full randomization, six velocities show the controller's random stream; this is how the
    // seeds of two controllers are compared.
    velocity.setRandomization(100.0f);
    std::vector<int> values;
    for (int i = 0; i < 6; ++i)
        values.push_back(velocity.processVelocity());
    return values;
}
} // namespace

TEST_F(ProcessorConstruction, VoicesStartOnTheirNotesOnChannelTen)
{
    KorvelZQRMivoProcessor processor;
    const int notes[] = {36, 38, 42};
    for (std::size_t v = 0; v < 3; ++v)
    {
        EXPECT_EQ(processor.channels[v].currentNote, notes[v]);
        // Channel index 9 is MIDI channel ten, counted from zero.
        EXPECT_EQ(processor.channels[v].midiChannelIndex.load(), 9);
        EXPECT_TRUE(processor.channels[v].enabled);
        EXPECT_FALSE(processor.channels[v].pendingRelease.load());
        EXPECT_NE(processor.channels[v].grid, nullptr);
    }
    EXPECT_TRUE(processor.linearDirty.load());
    EXPECT_FALSE(processor.useInternalClock.load());
    EXPECT_GE(processor.pendingNotes.capacity(), 768u);
    EXPECT_EQ(processor.blockStartSample, 0);
    EXPECT_EQ(processor.clockBpm, 120.0);
}

TEST_F(ProcessorConstruction, GeneratorsTakeTheirSeedsInAFixedOrder)
{
    // Draws go from 1000 upward: 1000-1002 to the velocity controllers, 1003 to the gate
    // generator, 1004-1006 to the grid engines and 1007-1009 to the shift buffers.
    const mivo::test::ScopedSeedSequence seeds(1000);
    KorvelZQRMivoProcessor processor;

    // Velocity controllers (voice order), the gate generator, the grid engines, the shift buffers.
    for (std::uint32_t v = 0; v < 3; ++v)
    {
        core::modules::velocity::VelocityController expected(1000 + v);
        EXPECT_EQ(randomVelocities(processor.channels[v].velocity), randomVelocities(expected)) << v;
    }
    EXPECT_EQ(processor.gateRandom, core::modules::events::GateGenerator(1003));
    for (std::uint32_t v = 0; v < 3; ++v)
    {
        const core::modules::sequencers::KorvelGridsEngine expected(1004 + v);
        EXPECT_EQ(processor.channels[v].grid->rngState, expected.rngState) << v;
        EXPECT_EQ(processor.channels[v].grid->classic.rngState, expected.classic.rngState) << v;
    }
    for (std::uint32_t v = 0; v < 3; ++v)
    {
        // The expected buffer is built under its own sequence, so its seed is 1007 + v, the same
        // seed the processor's buffer took.
        const mivo::test::ScopedSeedSequence alone(1007 + v);
        core::bindings::midi::MidiShiftBuffer expected(0.0);
        EXPECT_EQ(humanizedDueSamples(*processor.shiftBuffers[v]), humanizedDueSamples(expected)) << v;
    }
}

TEST_F(ProcessorConstruction, AGateSeedOfZeroModuloTheModulusBecomesOne)
{
    // The fourth draw seeds the gate generator.
    for (std::uint32_t draw : {0u, 2147483647u, 4294967294u})
    {
        // Starting three below makes the fourth draw equal the value; for 0 the unsigned value
        // wraps, and the sequence starts at 4294967293.
        const mivo::test::ScopedSeedSequence seeds(draw - 3);
        KorvelZQRMivoProcessor processor;
        EXPECT_EQ(processor.gateRandom, core::modules::events::GateGenerator(1)) << draw;
    }
}
