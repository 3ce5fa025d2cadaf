// What construction leaves behind: voice notes and channels, the order in which the
// generators take their seeds (which a fixed seed sequence relies on), and the standalone's
// first and later starts.
#include "plugin/processor/PluginProcessor.h"

#include "managers/storage/FactoryContentInstaller.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ScopedSeedSequence.h"
#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets its own TemporaryHome, whose data folder the standalone tests read and change.
class ProcessorConstruction : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
};

// Fingerprints a shift buffer's random state: at 48000 Hz and humanize 127 it hands over six
// identical kick messages and returns their due samples. Two buffers seeded alike give the same
// list. The call uses up draws, so each buffer can be fingerprinted only once.
std::vector<std::int64_t> humanizedDueSamples(core::bindings::midi::MidiShiftBuffer& buffer)
{
    buffer.setSampleRate(48000.0);
    buffer.setHumanize(127.0f);
    for (int i = 0; i < 6; ++i)
        buffer.handOver(0x99, 36, 100, 0, 10);
    std::vector<std::int64_t> due;
    for (const auto& event : buffer.getEvents())
        due.push_back(event.dueSample);
    return due;
}

// Fingerprints a velocity controller the same way, with six velocities drawn at randomization 100.
std::vector<int> randomVelocities(core::modules::velocity::VelocityController& velocity)
{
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
        // Index 9 is MIDI channel 10, counted from zero.
        EXPECT_EQ(processor.channels[v].midiChannelIndex.load(), 9);
        EXPECT_TRUE(processor.channels[v].enabled);
        EXPECT_FALSE(processor.channels[v].pendingRelease.load());
        EXPECT_NE(processor.channels[v].grid, nullptr);
    }
    EXPECT_TRUE(processor.linearDirty.load());
    EXPECT_FALSE(processor.useInternalClock.load());
    // Room for pending notes is reserved when the processor is built.
    EXPECT_GE(processor.pendingNotes.capacity(), 768u);
    EXPECT_EQ(processor.blockStartSample, 0);
    // Before any block plays, the clock stands at sample 0 and 120 BPM.
    EXPECT_EQ(processor.clockBpm, 120.0);
}

TEST_F(ProcessorConstruction, GeneratorsTakeTheirSeedsInAFixedOrder)
{
    // With a sequence starting at 1000, each generator takes the next value when it is built: the
    // velocity controllers get 1000 to 1002, the gate gets 1003, the grid engines get 1004 to
    // 1006, and the shift buffers get 1007 to 1009.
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
        // The engine's own state and the state of its classic part both come from the one seed.
        EXPECT_EQ(processor.channels[v].grid->rngState, expected.rngState) << v;
        EXPECT_EQ(processor.channels[v].grid->classic.rngState, expected.classic.rngState) << v;
    }
    for (std::uint32_t v = 0; v < 3; ++v)
    {
        // The expected buffer is built inside its own sequence starting at 1007 + v, so it takes
        // the same seed that the processor's buffer v took.
        const mivo::test::ScopedSeedSequence alone(1007 + v);
        core::bindings::midi::MidiShiftBuffer expected(0.0);
        EXPECT_EQ(humanizedDueSamples(*processor.shiftBuffers[v]), humanizedDueSamples(expected)) << v;
    }
}

// Each draw is a multiple of 2147483647 (0, 1 and 2 times), so the gate seed is zero modulo that
// number and must become 1.
TEST_F(ProcessorConstruction, AGateSeedOfZeroModuloTheModulusBecomesOne)
{
    // The fourth draw seeds the gate generator.
    for (std::uint32_t draw : {0u, 2147483647u, 4294967294u})
    {
        // Starting three below the draw makes the fourth value equal the draw; for a draw of 0 the
        // unsigned start wraps to 4294967293.
        const mivo::test::ScopedSeedSequence seeds(draw - 3);
        KorvelZQRMivoProcessor processor;
        EXPECT_EQ(processor.gateRandom, core::modules::events::GateGenerator(1)) << draw;
    }
}

TEST_F(ProcessorConstruction, TheStandalonesFirstStartInstallsTheContentAndLoadsInit)
{
    // On a first start the home is empty, so building the standalone processor installs the
    // factory content.
    auto processor = mivo::offline::createProcessor(mivo::offline::ClockSource::internal);

    const auto data = home.dataFolder();
    const auto config = data.getChildFile("Config");
    // A version marker for each kind of content in Config records the install.
    for (const char* marker : {FactoryContentInstaller::presetsVersionFileName,
                               FactoryContentInstaller::midiMappingsVersionFileName,
                               FactoryContentInstaller::themesVersionFileName})
        EXPECT_TRUE(config.getChildFile(marker).existsAsFile()) << marker;
    EXPECT_FALSE(processor->presetManager->getPresets().empty());
    EXPECT_FALSE(processor->midiMappingManager->mappings.empty());
    EXPECT_GT(processor->themeManager->getThemes().size(), 2u);

    EXPECT_EQ(processor->presetManager->currentPresetName, "[Factory] Init");
    EXPECT_EQ(processor->presetManager->currentPresetCategory, "");
    EXPECT_FALSE(processor->presetManager->modified.load());
    EXPECT_EQ(processor->currentThemeName, "Dark");
    EXPECT_EQ(processor->beatMonitor.load(), 1.0f);
    EXPECT_TRUE(processor->xyMapAnimation.load());
    EXPECT_EQ(processor->internalClockSync.load(), 0.0f);
    EXPECT_TRUE(processor->useInternalClock.load());

    // Settings are stored as XML entries keyed by a name attribute, with the value in val; the
    // last preset is saved as Init with an empty category.
    const auto settings = juce::parseXML(data.getChildFile("KorvelZQRMivo.settings"));
    ASSERT_NE(settings, nullptr);
    const auto* name = settings->getChildByAttribute("name", "last_preset_name");
    const auto* category = settings->getChildByAttribute("name", "last_preset_category");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(name->getStringAttribute("val"), "[Factory] Init");
    EXPECT_EQ(category->getStringAttribute("val"), "");
}

TEST_F(ProcessorConstruction, TheStandalonesNextStartInstallsNothingAndRestoresWhereItWas)
{
    juce::MemoryBlock wrapperState;
    {
        // The first start is scoped so that it is destroyed before the second one begins.
        auto first = mivo::offline::createProcessor(mivo::offline::ClockSource::internal);
        // As the settings overlay picks a theme and the browser a preset.
        auto* settings = first->appProperties.getUserSettings();
        first->currentThemeName = "Acid (D)";
        settings->setValue("theme_name", "Acid (D)");
        settings->saveIfNeeded();
        ASSERT_TRUE(first->presetManager->loadPreset("A Boom", "[Factory] Complex"));
        first->midiMappingManager->setInstrumentName(0, "KICK");
        first->midiMappingManager->setInstrumentName(2, "RIDE");
        // As the wrapper saves its "filterState" on quit.
        first->getStateInformation(wrapperState);
        // Runs the calls posted so far, so any work the first processor deferred finishes before
        // it is destroyed.
        ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    }

    // Anything the next start installed would bring these back.
    const auto factoryPreset = StorageManager::getInstance().getPresetsFactoryDirectory().getChildFile(
        "[Factory] Complex/Acid Techno Stomp.xml");
    // One factory preset and one factory theme are deleted, so that a reinstall would recreate
    // them.
    const auto factoryTheme = home.dataFolder().getChildFile("Themes/Factory/60s (D).xml");
    ASSERT_TRUE(factoryPreset.deleteFile());
    ASSERT_TRUE(factoryTheme.deleteFile());

    auto second = mivo::offline::createProcessor(mivo::offline::ClockSource::internal);
    // Both files stay missing, so the markers left by the first start prevented a new install.
    EXPECT_FALSE(factoryPreset.exists());
    EXPECT_FALSE(factoryTheme.exists());

    EXPECT_EQ(second->currentThemeName, "Acid (D)");
    // The theme was applied and not just named, since the colours differ from the dark scheme.
    EXPECT_NE(second->colorScheme, ColorScheme::dark());
    EXPECT_EQ(second->presetManager->currentPresetName, "A Boom");
    EXPECT_EQ(second->presetManager->currentPresetCategory, "[Factory] Complex");

    // The wrapper's saved state is applied next, and its posted calls run before anything is
    // checked.
    second->setStateInformation(wrapperState.getData(), static_cast<int>(wrapperState.getSize()));
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(second->currentThemeName, "Acid (D)");
    EXPECT_EQ(second->presetManager->currentPresetName, "A Boom");
    // Restoring the preset leaves it unmodified.
    EXPECT_FALSE(second->presetManager->modified.load());
    EXPECT_EQ(second->midiMappingManager->getInstrumentName(0), "KICK");
    // Instrument 1 was never renamed, so it keeps "SN".
    EXPECT_EQ(second->midiMappingManager->getInstrumentName(1), "SN");
    EXPECT_EQ(second->midiMappingManager->getInstrumentName(2), "RIDE");
}
