// The setters other threads and the content managers change the engine's settings through:
// each one raises the flag that makes the next block take the change.
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <limits>

using mivo::offline::ClockSource;

namespace
{
// Members are built in declaration order and destroyed in reverse, so the temporary home exists
// before the processor is created and outlives it; each test gets a fresh processor on the
// internal clock.
class ProcessorSettings : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
    std::unique_ptr<KorvelZQRMivoProcessor> processor = mivo::offline::createProcessor(ClockSource::internal);
};
} // namespace

TEST_F(ProcessorSettings, ChaosModeIsStoredAndHandedToTheNextBlock)
{
    // Going 1, 0, 1 covers both directions of the switch; the dirty flag is lowered before each
    // set, so every pass proves that this particular set raised it.
    for (const int mode : {1, 0, 1})
    {
        processor->parametersDirty.store(false);
        processor->setChaosMode(mode);
        EXPECT_EQ(processor->getChaosMode(), mode);
        EXPECT_EQ(processor->chaosMode.load(), mode);
        EXPECT_TRUE(processor->parametersDirty.load());
    }
}

TEST_F(ProcessorSettings, InternalTempoIsKeptWithinItsRangeAndHandedToTheClock)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Values inside 40 to 240 BPM are kept exactly, both ends included; values outside are
    // clamped, so 39.9 and -5 become 40 and 300 becomes 240, and a clamped set still raises the
    // dirty flag.
    const struct
    {
        float given;
        float kept;
    } cases[] = {{96.5f, 96.5f}, {40.0f, 40.0f},   {240.0f, 240.0f},
                 {39.9f, 40.0f}, {300.0f, 240.0f}, {-5.0f, 40.0f}};
    for (const auto& c : cases)
    {
        processor->parametersDirty.store(false);
        processor->setInternalTempo(c.given);
        EXPECT_EQ(processor->getInternalTempo(), c.kept) << c.given;
        EXPECT_TRUE(processor->parametersDirty.load()) << c.given;
    }

    // Nothing that is not a number reaches the clock.
    processor->setInternalTempo(100.0f);
    // Unlike an out-of-range number, a NaN or an infinity is dropped entirely: the tempo stays at
    // 100 and the dirty flag stays down.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), infinity, -infinity})
    {
        processor->parametersDirty.store(false);
        processor->setInternalTempo(bad);
        EXPECT_EQ(processor->getInternalTempo(), 100.0f);
        EXPECT_FALSE(processor->parametersDirty.load());
    }

    // The renderer starts the clock at 100 BPM; a tempo set between blocks must show up in the
    // clock after a single rendered block.
    mivo::offline::OfflineRenderer renderer(*processor, {.clock = ClockSource::internal, .bpm = 100.0});
    processor->setInternalTempo(150.0f);
    renderer.renderBlock();
    EXPECT_EQ(renderer.getTempo(), 150.0);
}

TEST_F(ProcessorSettings, TheManagersSeeTheProcessorThroughItsNarrowInterface)
{
    // Calls go through the ProcessorAccess reference and are checked on the processor's own
    // atomics, so the interface is shown to reach the same state as the direct setters.
    ProcessorAccess& access = *processor;
    EXPECT_TRUE(access.isStandalone());
    EXPECT_EQ(&access.getParameterList(), &processor->getParameters());

    access.setChaosMode(1);
    EXPECT_EQ(processor->chaosMode.load(), 1);
    access.setInternalTempo(90.0f);
    EXPECT_EQ(processor->internalClockBpm.load(), 90.0f);
    // The flag is lowered first so that only requestFlush can have raised it.
    processor->flushRequested.store(false);
    access.requestFlush();
    EXPECT_TRUE(processor->flushRequested.load());
}
