/*
 * Checks the processor's fixed answers to a host: its name, MIDI flags, single program, bus layout
 * and bus rule, the plug-in and standalone roles chosen by the clock source, and the shared
 * settings it starts with. It also checks which parameter changes raise parametersDirty and
 * linearDirty, that output blocks stay silent and empty, and that the update check is built
 * lazily. Each test owns a TemporaryHome, so files the processor writes land under its data
 * folder.
 */
#include "plugin/ListenedParameters.h"
#include "plugin/PluginProcessor.h"

#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

using mivo::offline::ClockSource;

namespace
{

juce::AudioProcessor::BusesLayout outputLayout(const juce::AudioChannelSet& output)
{
    // Builds a layout with one main output bus and no inputs.
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add(output);
    return layout;
}

class ProcessorFrame : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
};

} // namespace

TEST_F(ProcessorFrame, FixedAnswers)
{
    for (auto source : {ClockSource::host, ClockSource::internal})
    {
        // The host and internal clock sources give the plug-in and standalone roles; the fixed
        // answers must hold for both.
        auto processor = mivo::offline::createProcessor(source);
        EXPECT_EQ(processor->getName(), "Korvel ZQR Mivo");
        EXPECT_EQ(processor->getTailLengthSeconds(), 0.0);
        EXPECT_TRUE(processor->acceptsMidi());
        EXPECT_TRUE(processor->producesMidi());
        EXPECT_FALSE(processor->isMidiEffect());
        EXPECT_TRUE(processor->hasEditor());
        EXPECT_EQ(processor->getNumPrograms(), 1);
        EXPECT_EQ(processor->getCurrentProgram(), 0);
        // There is a single program, so setCurrentProgram is ignored and the current program stays
        // 0.
        processor->setCurrentProgram(5);
        EXPECT_EQ(processor->getCurrentProgram(), 0);
        EXPECT_EQ(processor->getProgramName(0), "");
        // Program names are empty, even for an out-of-range index such as -3.
        EXPECT_EQ(processor->getProgramName(-3), "");
    }
}

TEST_F(ProcessorFrame, OneStereoOutputAndNoInput)
{
    KorvelZQRMivoProcessor processor;
    EXPECT_EQ(processor.getBusCount(true), 0);
    ASSERT_EQ(processor.getBusCount(false), 1);
    auto* output = processor.getBus(false, 0);
    EXPECT_EQ(output->getName(), "Output");
    EXPECT_EQ(output->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(output->isEnabledByDefault());
}

TEST_F(ProcessorFrame, BusRuleAcceptsOnlyAStereoMainOutput)
{
    KorvelZQRMivoProcessor processor;
    EXPECT_TRUE(processor.isBusesLayoutSupported(outputLayout(juce::AudioChannelSet::stereo())));
    EXPECT_FALSE(processor.isBusesLayoutSupported(outputLayout(juce::AudioChannelSet::mono())));
    EXPECT_FALSE(processor.isBusesLayoutSupported(outputLayout(juce::AudioChannelSet::create5point1())));
    // An empty layout has no main output and is refused.
    EXPECT_FALSE(processor.isBusesLayoutSupported({}));

    auto withInput = outputLayout(juce::AudioChannelSet::stereo());
    withInput.inputBuses.add(juce::AudioChannelSet::mono());
    // Adding an input bus does not change the answer: only the main output is checked.
    EXPECT_TRUE(processor.isBusesLayoutSupported(withInput));
}

TEST_F(ProcessorFrame, PluginAndStandaloneRoles)
{
    auto plugin = mivo::offline::createProcessor(ClockSource::host);
    EXPECT_FALSE(plugin->isStandalone());
    // internalClockSync starts at 1 in the plug-in role and at 0 standalone.
    EXPECT_EQ(plugin->internalClockSync.load(), 1.0f);

    auto standalone = mivo::offline::createProcessor(ClockSource::internal);
    EXPECT_TRUE(standalone->isStandalone());
    EXPECT_EQ(standalone->internalClockSync.load(), 0.0f);

    // The role is taken once at construction; the next processor is a plug-in again.
    KorvelZQRMivoProcessor next;
    EXPECT_FALSE(next.isStandalone());
}

TEST_F(ProcessorFrame, StartsWithTheDocumentedSharedSettings)
{
    KorvelZQRMivoProcessor processor;
    EXPECT_TRUE(processor.xyMapAnimation.load());
    EXPECT_EQ(processor.chaosMode.load(), 0);
    EXPECT_EQ(processor.currentThemeName, "Dark");
    EXPECT_EQ(processor.internalClockBpm.load(), 120.0f);
    EXPECT_EQ(processor.beatMonitor.load(), 1.0f);
    EXPECT_EQ(processor.editorWidth.load(), 0);
    EXPECT_EQ(processor.editorHeight.load(), 0);
    EXPECT_FALSE(processor.editorOpen.load());
    EXPECT_FALSE(processor.flushRequested.load());
    EXPECT_FALSE(processor.parametersDirty.load());
    EXPECT_TRUE(processor.linearDirty.load());
    EXPECT_EQ(processor.midiOutputStatus.load(), -1);
}

TEST_F(ProcessorFrame, ListensToEveryParameterButSwingAndClockRatio)
{
    const auto ids = makeListenedParameterIds();
    // There are 51 ids: every parameter except those whose id ends in _swing or _clock_ratio.
    EXPECT_EQ(ids.size(), 51);
    EXPECT_EQ(ids[0], "topographic_x");
    EXPECT_EQ(ids[2], "density_bd");
    EXPECT_EQ(ids[3], "bd_chaos");
    EXPECT_EQ(ids[8], "note_duration");
    EXPECT_EQ(ids[12], "bd_vel_value");
    EXPECT_EQ(ids[42], "linear_grid");
    EXPECT_EQ(ids[50], "accent_bender_slider_8n");

    KorvelZQRMivoProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        const auto id = ranged->getParameterID();
        const bool unheard = id.endsWith("_swing") || id.endsWith("_clock_ratio");
        EXPECT_EQ(ids.contains(id), !unheard) << id;

        processor.parametersDirty.store(false);
        // Moving the value to the opposite end guarantees a change, so the listener must fire for
        // every heard parameter.
        ranged->setValueNotifyingHost(ranged->getValue() > 0.5f ? 0.0f : 1.0f);
        EXPECT_EQ(processor.parametersDirty.load(), !unheard) << id;
    }
}

TEST_F(ProcessorFrame, LinearDrummingParametersRaiseTheirOwnFlag)
{
    KorvelZQRMivoProcessor processor;
    // These four parameters also set linearDirty, while bd_shift, an ordinary listened parameter,
    // must leave it clear.
    for (const char* id : {"linear_grid", "linear_priority_bd", "linear_priority_sn", "linear_priority_hh"})
    {
        processor.linearDirty.store(false);
        auto* parameter = processor.apvts.getParameter(id);
        parameter->setValueNotifyingHost(1.0f);
        EXPECT_TRUE(processor.linearDirty.load()) << id;
    }
    processor.linearDirty.store(false);
    processor.apvts.getParameter("bd_shift")->setValueNotifyingHost(1.0f);
    EXPECT_FALSE(processor.linearDirty.load());
}

TEST_F(ProcessorFrame, AHundredBlocksAreSilent)
{
    for (auto source : {ClockSource::host, ClockSource::internal})
    {
        auto processor = mivo::offline::createProcessor(source);
        // The play head reports a constant 120 BPM at 48 kHz and is moved on by hand after each
        // block.
        mivo::offline::ConstantTempoPlayHead playHead(48000.0, 120.0);
        processor->setPlayHead(&playHead);
        processor->prepareToPlay(48000.0, 512);

        juce::AudioBuffer<float> audio(2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 100; ++block)
        {
            // Hand in noise and a stray event: the block must come back silent and empty.
            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill(audio.getWritePointer(channel), 0.5f, 512);
            // A stray note-on is added to every block, and processBlock must clear it along with
            // the noise in the audio.
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, juce::uint8(100)), 10);

            processor->processBlock(audio, midi);
            playHead.advance(512);

            ASSERT_EQ(audio.getMagnitude(0, 512), 0.0f) << "block " << block;
            ASSERT_TRUE(midi.isEmpty()) << "block " << block;
        }
        // Detach the play head before it goes out of scope at the end of the loop body.
        processor->setPlayHead(nullptr);
    }
}

TEST_F(ProcessorFrame, UpdateCheckIsBuiltOnceOnFirstUse)
{
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    // getUpdateCheck builds the check on its first call; the second call returns the same object.
    auto& first = processor->getUpdateCheck();
    EXPECT_EQ(&processor->getUpdateCheck(), &first);
    EXPECT_EQ(first.getThreadName(), "UpdateCheck");
    EXPECT_EQ(first.getRunningVersion(), "1.0");
    EXPECT_EQ(first.getWrapperType(), juce::AudioProcessor::wrapperType_Standalone);
    // The config folder sits inside the temporary home's data folder, which is where the marker
    // check below looks.
    EXPECT_EQ(first.getConfigFolder(), home.dataFolder().getChildFile("Config"));
    EXPECT_EQ(first.getManifestAddress(), core::bindings::update::defaultManifestAddress);
    EXPECT_FALSE(first.getIsClap());
    EXPECT_FALSE(first.onResult);
    // A fresh data folder: nothing cached, the install flag still due.
    EXPECT_FALSE(first.shouldShowDownloadIcon());
    EXPECT_TRUE(first.getNeedsInstallFlag());
    // Building the check writes the install marker into the fresh config folder.
    EXPECT_TRUE(home.dataFolder().getChildFile("Config/install-marker.json").existsAsFile());
    first.startTimer(core::bindings::update::UpdateCheck::startDelayMs);
    processor.reset(); // teardown stops the timer before it fires
}
