/*
 * Tests the processor's MIDI output selection against a fake backend that ScopedMidiOutputBackend
 * installs for each test. The standalone form (internal clock) gets its own virtual port and an
 * OutputDeviceWatcher; the plug-in form (host clock) gets neither. setMidiOutputDevice, on the
 * message thread, looks a device up, opens it and makes it currentMidiOutput. The audio thread
 * adopts it at the end of a block and counts each hand-over in midiOutputSwapGeneration, so the
 * block that ends right after a choice still goes to the old target. A replaced device stays as
 * retiredMidiOutput until a watcher tick finds the audio thread no longer uses it.
 * midiOutputStatus reads -1 for no output, 0 for the own port and 1 for a chosen device.
 */
#include "plugin/midi-output/OutputDeviceWatcher.h"
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/FakeMidiOutputBackend.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

using mivo::offline::ClockSource;
using mivo::test::FakeMidiOutputBackend;

namespace
{

// This is the identifier under which the fake records everything sent to the processor's own
// virtual port.
const juce::String virtualPort = FakeMidiOutputBackend::virtualPortIdentifier;

// Builds a one-event buffer holding a note-on on channel 10 at velocity 100, at the given sample
// offset.
juce::MidiBuffer noteOn(int note, int sample = 0)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(10, note, static_cast<juce::uint8>(100)), sample);
    return midi;
}

// What a flush writes at the start of a block: the note-off of every sounding note.
juce::MidiBuffer noteOff(int note)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOff(10, note), 0);
    return midi;
}

// A sent message reduced to note-on or not, plus its note number. The defaulted == lets whole
// vectors be compared.
struct Sent
{
    bool on;
    int note;
    bool operator==(const Sent&) const = default;
};

std::vector<Sent> sentTo(const FakeMidiOutputBackend& backend, const juce::String& identifier)
{
    std::vector<Sent> result;
    for (const auto& message : backend.messagesSentTo(identifier))
        result.push_back({(message.bytes[0] & 0xf0) == 0x90, message.bytes[1]});
    return result;
}

class MidiOutputDevices : public testing::Test
{
protected:
    // Host clock gives the plug-in form of the processor; internal clock gives the standalone
    // form.
    std::unique_ptr<KorvelZQRMivoProcessor> makeProcessor(ClockSource source)
    {
        return mivo::offline::createProcessor(source);
    }

    // The send and the hand-over at the end of one block. Waits until the device has
    // received it, so that the order of the record is the order of the blocks.
    void runBlock(KorvelZQRMivoProcessor& processor, const juce::MidiBuffer& midi)
    {
        // Whether this block reaches a device is decided before the send, because the hand-over at
        // the end of the send may change the target. An empty block or a null target records
        // nothing, so waiting for a block then would fail.
        const bool sends = processor.audioThreadMidiOutput != nullptr && !midi.isEmpty();
        const auto before = backend->blocks().size();
        processor.sendBlockToMidiOutput(midi);
        if (sends)
        {
            // A fatal failure here ends only this helper; the calling test goes on.
            ASSERT_TRUE(backend->waitForBlocks(before + 1));
        }
    }

    // The declaration order matters: the fake is created before ScopedMidiOutputBackend installs
    // it. Destruction runs in reverse, so the fake is uninstalled before it is released and before
    // the home goes.
    mivo::test::TemporaryHome home;
    std::shared_ptr<FakeMidiOutputBackend> backend = std::make_shared<FakeMidiOutputBackend>();
    mivo::test::ScopedMidiOutputBackend useFake{backend};
};

} // namespace

TEST_F(MidiOutputDevices, APluginHasNoPortAndNoWatcher)
{
    auto processor = makeProcessor(ClockSource::host);
    EXPECT_EQ(processor->virtualMidiOutput, nullptr);
    EXPECT_EQ(processor->outputDeviceWatcher, nullptr);
    EXPECT_EQ(processor->midiOutputStatus.load(), -1);
    EXPECT_EQ(processor->midiOutputName, "");
    EXPECT_EQ(processor->midiOutputIdentifier, "");
    EXPECT_FALSE(processor->midiOutputAvailable);
    EXPECT_FALSE(processor->midiOutputMissing);
    // The plug-in form never asks the backend for a virtual port.
    EXPECT_TRUE(backend->virtualPortNamesAskedFor().empty());
}

TEST_F(MidiOutputDevices, TheStandaloneSendsToItsOwnPortFromTheFirstBlock)
{
    auto processor = makeProcessor(ClockSource::internal);
    // The standalone asks for one port named "ZQR Mivo" and shows it with a "(Virtual)" suffix.
    // Its watcher runs at a 1000 interval.
    EXPECT_EQ(backend->virtualPortNamesAskedFor(), std::vector<juce::String>{"ZQR Mivo"});
    ASSERT_NE(processor->virtualMidiOutput, nullptr);
    EXPECT_EQ(processor->midiOutputStatus.load(), 0);
    EXPECT_EQ(processor->midiOutputName, "ZQR Mivo (Virtual)");
    ASSERT_NE(processor->outputDeviceWatcher, nullptr);
    EXPECT_TRUE(processor->outputDeviceWatcher->isTimerRunning());
    EXPECT_EQ(processor->outputDeviceWatcher->getTimerInterval(), 1000);

    // The own port is already the audio thread's target at construction, so the first block
    // reaches it.
    runBlock(*processor, noteOn(36));
    EXPECT_EQ(sentTo(*backend, virtualPort), (std::vector<Sent>{{true, 36}}));
}

TEST_F(MidiOutputDevices, AStandaloneWithoutAPortSaysSoAndStillWatches)
{
    // With port creation refused, the standalone has no target, so its blocks reach nothing. The
    // watcher still starts.
    backend->allowVirtualPort(false);
    auto processor = makeProcessor(ClockSource::internal);
    EXPECT_EQ(processor->virtualMidiOutput, nullptr);
    EXPECT_EQ(processor->midiOutputStatus.load(), -1);
    EXPECT_EQ(processor->midiOutputName, "(No built-in port - pick a device)");
    ASSERT_NE(processor->outputDeviceWatcher, nullptr);
    EXPECT_TRUE(processor->outputDeviceWatcher->isTimerRunning());

    runBlock(*processor, noteOn(36));
    EXPECT_TRUE(backend->blocks().empty());
}

// The build and test machines have no ALSA sequencer: the real backend must leave the port
// out quietly.
TEST(MidiOutputDevicesOnThisMachine, WithoutASequencerTheStandaloneHasNoPort)
{
    // The test is skipped when the sequencer device node exists, because the real backend could
    // then create a port.
    if (::access("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    // No fake is installed in this test, so the processor uses the real backend.
    mivo::test::TemporaryHome home;
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    EXPECT_EQ(processor->virtualMidiOutput, nullptr);
    EXPECT_EQ(processor->midiOutputStatus.load(), -1);
    EXPECT_EQ(processor->midiOutputName, "(No built-in port - pick a device)");
    EXPECT_TRUE(processor->getAvailableMidiOutputDevices().isEmpty());
}

TEST_F(MidiOutputDevices, TheLookupPrefersTheIdentifierThenTheNameAndNeverTheOwnPort)
{
    // Two devices share the name Synth, and one carries the own port's name.
    backend->addDevice("Synth", "20-0");
    backend->addDevice("Synth", "21-0");
    backend->addDevice("ZQR Mivo", "30-0");
    backend->addDevice("Drums", "22-0");
    auto processor = makeProcessor(ClockSource::host);

    struct Case
    {
        juce::MidiDeviceInfo wanted;
        juce::MidiDeviceInfo found;
    };
    // The lookup tries an exact identifier first, then the first device whose name matches
    // exactly. It never returns a device named like the own port, and it gives an empty info when
    // nothing matches.
    const Case cases[] = {
        {{"Synth", "21-0"}, {"Synth", "21-0"}},   // the identifier wins over the first name
        {{"Renamed", "22-0"}, {"Drums", "22-0"}}, // and over a different name
        {{"Synth", "99-0"}, {"Synth", "20-0"}},   // an identifier that changed: the first by name
        {{"Synth", ""}, {"Synth", "20-0"}},
        {{"ZQR Mivo", "30-0"}, {}}, // the own port's name, even by identifier
        {{"ZQR Mivo", ""}, {}},
        {{"synth", ""}, {}}, // exact case
        {{"Synth ", ""}, {}},
        {{"Gone", "40-0"}, {}},
        {{"", ""}, {}},
    };
    for (const auto& c : cases)
    {
        const auto found = processor->findMidiOutputDevice(c.wanted);
        EXPECT_EQ(found.name, c.found.name) << c.wanted.name << " / " << c.wanted.identifier;
        EXPECT_EQ(found.identifier, c.found.identifier) << c.wanted.name << " / " << c.wanted.identifier;
    }

    const auto listed = processor->getAvailableMidiOutputDevices();
    // The device named like the own port is left out of the list: four were added and three are
    // listed, in order, so the third is Drums.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[2].identifier, "22-0");
}

TEST_F(MidiOutputDevices, SelectingADeviceStoresWhatWasFoundAndOpensIt)
{
    backend->addDevice("Synth", "20-0");
    backend->addDevice("Drums", "22-0");
    auto processor = makeProcessor(ClockSource::host);

    // Identifier 24-0 does not exist, so the lookup falls back to the name. The stored identifier
    // is the one found, 22-0, not the one asked for.
    processor->setMidiOutputDevice({"Drums", "24-0"});
    EXPECT_EQ(processor->midiOutputStatus.load(), 1);
    EXPECT_EQ(processor->midiOutputName, "Drums");
    EXPECT_EQ(processor->midiOutputIdentifier, "22-0");
    EXPECT_TRUE(processor->midiOutputAvailable);
    EXPECT_FALSE(processor->midiOutputMissing);
    // A new choice requests a flush, so notes sounding on the old target are ended.
    EXPECT_TRUE(processor->flushRequested.load());
    EXPECT_EQ(backend->openAttempts("22-0"), 1);
    EXPECT_EQ(backend->liveDevices("22-0"), 1);

    // The block that ends right after the choice goes where the audio thread sent before
    // (nowhere, in a plug-in); from the next block on the device receives.
    runBlock(*processor, noteOn(36));
    runBlock(*processor, noteOn(38));
    EXPECT_EQ(sentTo(*backend, "22-0"), (std::vector<Sent>{{true, 38}}));
}

TEST_F(MidiOutputDevices, MessagesKeepTheirPlaceInTheBlockInTime)
{
    backend->addDevice("Synth", "20-0");
    auto processor = makeProcessor(ClockSource::host);
    // The sample rate turns sample offsets into times: 480 samples at 48000 Hz is 10 ms.
    processor->prepareToPlay(48000.0, 512);
    processor->setMidiOutputDevice({"Synth", "20-0"});
    // An empty block only completes the hand-over, so the next block goes to Synth.
    runBlock(*processor, {});

    auto midi = noteOn(36);
    midi.addEvent(juce::MidiMessage::noteOff(10, 36), 480);
    // The two clock readings bracket the send, so the first message's time must fall between them.
    const double before = juce::Time::getMillisecondCounterHiRes();
    runBlock(*processor, midi);
    const double after = juce::Time::getMillisecondCounterHiRes();

    const auto messages = backend->messagesSentTo("20-0");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_GE(messages[0].timeMs, before);
    EXPECT_LE(messages[0].timeMs, after);
    EXPECT_DOUBLE_EQ(messages[1].timeMs - messages[0].timeMs, 10.0);
}

// A switch ends the sounding notes in the next block; that block still goes to the old
// device, so nothing is left hanging there.
TEST_F(MidiOutputDevices, SwitchingDevicesEndsTheNotesOnTheOldOne)
{
    backend->addDevice("A", "20-0");
    backend->addDevice("B", "21-0");
    auto processor = makeProcessor(ClockSource::host);
    processor->setMidiOutputDevice({"A", "20-0"});
    runBlock(*processor, {});
    runBlock(*processor, noteOn(36));

    // The flag is cleared, so the check below proves that this switch set it.
    processor->flushRequested.store(false);
    processor->setMidiOutputDevice({"B", "21-0"});
    EXPECT_TRUE(processor->flushRequested.load());
    // The hand-over happens at the end of this block, so its note-off still reaches A. Only the
    // following block reaches B.
    runBlock(*processor, noteOff(36));
    runBlock(*processor, noteOn(38));

    EXPECT_EQ(sentTo(*backend, "20-0"), (std::vector<Sent>{{true, 36}, {false, 36}}));
    EXPECT_EQ(sentTo(*backend, "21-0"), (std::vector<Sent>{{true, 38}}));
}

TEST_F(MidiOutputDevices, LeavingTheOwnPortForADeviceEndsTheNotesOnThePort)
{
    backend->addDevice("A", "20-0");
    auto processor = makeProcessor(ClockSource::internal);
    runBlock(*processor, noteOn(36));

    processor->setMidiOutputDevice({"A", "20-0"});
    EXPECT_EQ(processor->midiOutputStatus.load(), 1);
    runBlock(*processor, noteOff(36));
    runBlock(*processor, noteOn(38));

    EXPECT_EQ(sentTo(*backend, virtualPort), (std::vector<Sent>{{true, 36}, {false, 36}}));
    EXPECT_EQ(sentTo(*backend, "20-0"), (std::vector<Sent>{{true, 38}}));
}

TEST_F(MidiOutputDevices, ReturningToTheOwnPortEndsTheNotesOnTheDevice)
{
    backend->addDevice("A", "20-0");
    auto processor = makeProcessor(ClockSource::internal);
    processor->setMidiOutputDevice({"A", "20-0"});
    runBlock(*processor, {});
    runBlock(*processor, noteOn(36));

    // An empty choice puts the standalone back on its own port and clears the stored identifier.
    processor->setMidiOutputDevice({});
    EXPECT_EQ(processor->midiOutputStatus.load(), 0);
    EXPECT_EQ(processor->midiOutputName, "ZQR Mivo (Virtual)");
    EXPECT_EQ(processor->midiOutputIdentifier, "");
    EXPECT_FALSE(processor->midiOutputAvailable);
    EXPECT_FALSE(processor->midiOutputMissing);
    runBlock(*processor, noteOff(36));
    runBlock(*processor, noteOn(38));

    EXPECT_EQ(sentTo(*backend, "20-0"), (std::vector<Sent>{{true, 36}, {false, 36}}));
    EXPECT_EQ(sentTo(*backend, virtualPort), (std::vector<Sent>{{true, 38}}));

    // The device is retired, then deleted at the watcher's next tick.
    EXPECT_EQ(backend->liveDevices("20-0"), 1);
    // The timer callback is called directly instead of waiting for the 1000 interval.
    processor->outputDeviceWatcher->timerCallback();
    EXPECT_EQ(backend->liveDevices("20-0"), 0);
}

TEST_F(MidiOutputDevices, ChoosingNoDeviceNamesWhatIsLeft)
{
    backend->addDevice("A", "20-0");
    auto plugin = makeProcessor(ClockSource::host);
    // A is replaced before any block, so the audio thread never targets it. Both blocks below
    // reach nothing.
    plugin->setMidiOutputDevice({"A", "20-0"});
    plugin->setMidiOutputDevice({});
    EXPECT_EQ(plugin->midiOutputStatus.load(), -1);
    EXPECT_EQ(plugin->midiOutputName, "Plugin MIDI Output");
    EXPECT_EQ(plugin->midiOutputIdentifier, "");
    EXPECT_FALSE(plugin->midiOutputAvailable);
    EXPECT_FALSE(plugin->midiOutputMissing);
    runBlock(*plugin, noteOn(36));
    runBlock(*plugin, noteOn(38));
    EXPECT_TRUE(backend->blocks().empty());

    backend->allowVirtualPort(false);
    auto standalone = makeProcessor(ClockSource::internal);
    standalone->setMidiOutputDevice({"A", "20-0"});
    standalone->setMidiOutputDevice({});
    EXPECT_EQ(standalone->midiOutputStatus.load(), -1);
    EXPECT_EQ(standalone->midiOutputName, "(No built-in port - pick a device)");
}

TEST_F(MidiOutputDevices, AMissingDeviceIsReportedAndOpenedWhenItReturns)
{
    auto processor = makeProcessor(ClockSource::internal);
    // A device that is not listed is still stored as chosen, under the name and identifier given.
    // It is marked missing and is not opened.
    processor->setMidiOutputDevice({"Synth", "20-0"});
    EXPECT_EQ(processor->midiOutputStatus.load(), 1);
    EXPECT_EQ(processor->midiOutputName, "Synth");
    EXPECT_EQ(processor->midiOutputIdentifier, "20-0");
    EXPECT_FALSE(processor->midiOutputAvailable);
    EXPECT_TRUE(processor->midiOutputMissing);
    EXPECT_EQ(backend->openAttempts("20-0"), 0);
    runBlock(*processor, noteOn(36));
    runBlock(*processor, noteOn(38));
    // The first block still reaches the own port because the hand-over happens at its end. The
    // second reaches nothing, since the choice left no open device.
    EXPECT_EQ(sentTo(*backend, virtualPort), (std::vector<Sent>{{true, 36}}));

    auto& watcher = *processor->outputDeviceWatcher;
    watcher.timerCallback();
    EXPECT_TRUE(processor->midiOutputMissing);

    // Plugged in: it comes back under another identifier, found by its name.
    backend->addDevice("Synth", "24-0");
    // The device returns under a new identifier. The tick finds it by name, opens it and stores
    // 24-0.
    watcher.timerCallback();
    EXPECT_EQ(processor->midiOutputStatus.load(), 1);
    EXPECT_TRUE(processor->midiOutputAvailable);
    EXPECT_FALSE(processor->midiOutputMissing);
    EXPECT_EQ(processor->midiOutputIdentifier, "24-0");
    // The audio thread still targets nothing during this block. It adopts 24-0 at the block's end,
    // so only note 40 arrives.
    runBlock(*processor, noteOff(38));
    runBlock(*processor, noteOn(40));
    EXPECT_EQ(sentTo(*backend, "24-0"), (std::vector<Sent>{{true, 40}}));

    // Unplugged: released, shown missing, still chosen.
    backend->removeDevice("24-0");
    watcher.timerCallback();
    EXPECT_EQ(processor->midiOutputStatus.load(), 1);
    EXPECT_FALSE(processor->midiOutputAvailable);
    EXPECT_TRUE(processor->midiOutputMissing);
    EXPECT_EQ(processor->midiOutputName, "Synth");
    // 24-0 stays alive while it is the audio thread's target. This block moves the audio thread
    // off it, so the next tick can delete it.
    runBlock(*processor, noteOff(40));
    watcher.timerCallback();
    EXPECT_EQ(backend->liveDevices("24-0"), 0);

    backend->addDevice("Synth", "24-0");
    watcher.timerCallback();
    EXPECT_FALSE(processor->midiOutputMissing);
    EXPECT_EQ(backend->liveDevices("24-0"), 1);
}

TEST_F(MidiOutputDevices, TheWatcherTicksOnItsOwn)
{
    auto processor = makeProcessor(ClockSource::internal);
    processor->setMidiOutputDevice({"Synth", "20-0"});
    // The device appears only after the choice, so the choice starts out missing and only the
    // watcher's own timer can open it.
    backend->addDevice("Synth", "20-0");
    // The loop pumps the message loop in up to 40 rounds and stops as soon as the device is no
    // longer missing.
    for (int i = 0; i < 40 && processor->midiOutputMissing; ++i)
        mivo::test::pumpMessages(50);
    EXPECT_FALSE(processor->midiOutputMissing);
    EXPECT_EQ(backend->liveDevices("20-0"), 1);
}

TEST_F(MidiOutputDevices, ADeviceThatCannotBeOpenedIsReportedAndNotRetried)
{
    backend->addDevice("Synth", "20-0");
    // The device is listed but refuses to open. That makes it available, yet missing.
    backend->refuseToOpen("20-0");
    auto processor = makeProcessor(ClockSource::internal);

    processor->setMidiOutputDevice({"Synth", "20-0"});
    EXPECT_EQ(processor->midiOutputStatus.load(), 1);
    EXPECT_TRUE(processor->midiOutputAvailable);
    EXPECT_TRUE(processor->midiOutputMissing);
    EXPECT_EQ(backend->openAttempts("20-0"), 1);

    // Ticks do not retry a device that refused to open; only choosing it again does.
    for (int i = 0; i < 5; ++i)
        processor->outputDeviceWatcher->timerCallback();
    EXPECT_EQ(backend->openAttempts("20-0"), 1);
    EXPECT_TRUE(processor->midiOutputMissing);

    // Choosing it again tries again.
    backend->refuseToOpen("20-0", false);
    processor->setMidiOutputDevice({"Synth", "20-0"});
    EXPECT_EQ(backend->openAttempts("20-0"), 2);
    EXPECT_FALSE(processor->midiOutputMissing);
}

TEST_F(MidiOutputDevices, OfTwoQuickSelectionsOnlyTheSecondIsTaken)
{
    backend->addDevice("A", "20-0");
    backend->addDevice("B", "21-0");
    auto processor = makeProcessor(ClockSource::host);

    processor->setMidiOutputDevice({"A", "20-0"});
    processor->setMidiOutputDevice({"B", "21-0"});
    // A never reached the audio thread, so replacing it closes it at once instead of retiring it.
    EXPECT_EQ(backend->liveDevices("20-0"), 0);
    EXPECT_EQ(processor->retiredMidiOutput, nullptr);

    // The audio thread's target was still null, so note 36 goes nowhere. The block's end performs
    // the single hand-over, straight to B.
    runBlock(*processor, noteOn(36));
    EXPECT_EQ(processor->midiOutputSwapGeneration.load(), 1);
    EXPECT_EQ(processor->audioThreadMidiOutput, processor->currentMidiOutput.get());
    runBlock(*processor, noteOn(38));
    EXPECT_TRUE(sentTo(*backend, "20-0").empty());
    EXPECT_EQ(sentTo(*backend, "21-0"), (std::vector<Sent>{{true, 38}}));
}

TEST_F(MidiOutputDevices, AReplacedDeviceLivesUntilTheAudioThreadLetsGo)
{
    backend->addDevice("A", "20-0");
    backend->addDevice("B", "21-0");
    backend->addDevice("C", "22-0");
    auto processor = makeProcessor(ClockSource::internal);
    processor->setMidiOutputDevice({"A", "20-0"});
    // The empty block makes A the audio thread's target.
    runBlock(*processor, {});

    processor->setMidiOutputDevice({"B", "21-0"});
    // A is retired now, but the audio thread has not run a block since, so the tick must keep A
    // alive.
    processor->outputDeviceWatcher->timerCallback();
    EXPECT_EQ(backend->liveDevices("20-0"), 1);

    // A third choice before the audio thread took B: B was never sent to and goes at
    // once; A may still be the audio thread's target and stays.
    processor->setMidiOutputDevice({"C", "22-0"});
    EXPECT_EQ(backend->liveDevices("21-0"), 0);
    EXPECT_EQ(backend->liveDevices("20-0"), 1);

    runBlock(*processor, noteOff(36));
    EXPECT_EQ(sentTo(*backend, "20-0"), (std::vector<Sent>{{false, 36}}));
    // The block above moved the audio thread to C, so this tick can delete A.
    processor->outputDeviceWatcher->timerCallback();
    EXPECT_EQ(backend->liveDevices("20-0"), 0);
    EXPECT_EQ(backend->liveDevices("22-0"), 1);
}

TEST_F(MidiOutputDevices, EverySelectionEndsByTellingTheOverlay)
{
    backend->addDevice("A", "20-0");
    auto processor = makeProcessor(ClockSource::internal);
    std::vector<juce::String> seen;
    // The callback sees midiOutputName already updated. A missing choice shows the name given, and
    // the empty choice shows the own port.
    processor->onMidiOutputChanged = [&] { seen.push_back(processor->midiOutputName); };

    processor->setMidiOutputDevice({"A", "20-0"});
    processor->setMidiOutputDevice({"Gone", "40-0"});
    processor->setMidiOutputDevice({});
    EXPECT_EQ(seen, (std::vector<juce::String>{"A", "Gone", "ZQR Mivo (Virtual)"}));
}

TEST_F(MidiOutputDevices, TeardownClosesEveryDevice)
{
    backend->addDevice("A", "20-0");
    backend->addDevice("B", "21-0");
    auto processor = makeProcessor(ClockSource::internal);
    processor->setMidiOutputDevice({"A", "20-0"});
    runBlock(*processor, {});
    processor->setMidiOutputDevice({"B", "21-0"});
    ASSERT_NE(processor->retiredMidiOutput, nullptr);
    ASSERT_NE(processor->currentMidiOutput, nullptr);
    // The three live devices are A (retired), B (current) and the standalone's own port.
    EXPECT_EQ(backend->liveDevices(), 3);

    processor.reset();
    EXPECT_EQ(backend->liveDevices(), 0);
}

TEST_F(MidiOutputDevices, EveryBlockEndsWithTheHandOver)
{
    backend->addDevice("A", "20-0");
    auto processor = makeProcessor(ClockSource::host);
    processor->setMidiOutputDevice({"A", "20-0"});

    juce::AudioBuffer<float> audio(2, 64);
    juce::MidiBuffer midi;
    // processBlock performs the same end-of-block hand-over as sendBlockToMidiOutput.
    processor->processBlock(audio, midi);
    EXPECT_EQ(processor->midiOutputSwapGeneration.load(), 1);
    EXPECT_EQ(processor->audioThreadMidiOutput, processor->currentMidiOutput.get());
}
