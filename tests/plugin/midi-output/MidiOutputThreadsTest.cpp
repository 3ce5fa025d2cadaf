/*
 * Races a std::thread that sends blocks in a loop against the test thread, which acts as the
 * message thread. The test thread makes 1000 random choices, adds and removes one device, and
 * calls the watcher's tick directly. Teardown order is fixed: the audio thread is stopped and
 * joined before the processor is destroyed. The checks then read the fake backend's record of live
 * devices and delivered blocks.
 */
#include "plugin/midi-output/OutputDeviceWatcher.h"
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/FakeMidiOutputBackend.h"
#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using mivo::offline::ClockSource;
using mivo::test::FakeMidiOutputBackend;

// One thread plays blocks while the message thread keeps choosing outputs, devices come
// and go and the watcher runs: no device may be used after it is deleted, and every block
// that reaches a device arrives whole. Meant to run under ThreadSanitizer.
TEST(MidiOutputThreads, SelectionsAndTheWatcherRaceTheAudioThread)
{
    mivo::test::TemporaryHome home;
    auto backend = std::make_shared<FakeMidiOutputBackend>();
    mivo::test::ScopedMidiOutputBackend useFake(backend);
    backend->addDevice("A", "20-0");
    backend->addDevice("B", "21-0");
    backend->addDevice("Refuses", "22-0");
    backend->refuseToOpen("22-0");
    auto processor = mivo::offline::createProcessor(ClockSource::internal);

    // The stop flag ends the audio loop. blocksRun shows the audio thread actually ran.
    std::atomic<bool> stop{false};
    std::atomic<int> blocksRun{0};
    std::thread audio(
        [&]
        {
            juce::MidiBuffer midi;
            midi.addEvent(juce::MidiMessage::noteOn(10, 36, static_cast<juce::uint8>(100)), 0);
            midi.addEvent(juce::MidiMessage::noteOff(10, 36), 100);
            const juce::MidiBuffer empty;
            for (int block = 0; !stop.load(); ++block)
            {
                // Every fifth block is empty, so empty sends are part of the race too.
                processor->sendBlockToMidiOutput(block % 5 == 4 ? empty : midi);
                blocksRun.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });

    // The choices cover the own port (an empty info), two devices that open, one that refuses, one
    // that comes and goes, and one that is never present.
    const juce::MidiDeviceInfo choices[] = {
        {},
        {"A", "20-0"},
        {"B", "21-0"},
        {"Refuses", "22-0"},
        {"Comes and goes", "23-0"},
        {"Never there", "99-0"},
    };
    // A fixed seed makes every run make the same choices.
    std::mt19937 random(20240611);
    // Tracks whether 23-0 is listed, so the adds and removes alternate.
    bool comesAndGoesPresent = false;
    for (int i = 0; i < 1000; ++i)
    {
        processor->setMidiOutputDevice(choices[random() % std::size(choices)]);
        if (random() % 3 == 0)
        {
            comesAndGoesPresent = !comesAndGoesPresent;
            if (comesAndGoesPresent)
                backend->addDevice("Comes and goes", "23-0");
            else
                backend->removeDevice("23-0");
        }
        processor->outputDeviceWatcher->timerCallback();
        if (random() % 4 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
    }

    // The thread is stopped and joined before the reset, so the processor is never destroyed while
    // the audio thread still calls it.
    stop.store(true);
    audio.join();
    processor.reset();

    EXPECT_EQ(backend->liveDevices(), 0);
    EXPECT_GT(blocksRun.load(), 0);
    const auto blocks = backend->blocks();
    EXPECT_FALSE(blocks.empty());
    for (const auto& block : blocks)
    {
        // A whole block holds exactly the note-on and the note-off. 0x99 and 0x89 are note-on and
        // note-off on zero-based channel 9, that is, channel 10.
        ASSERT_EQ(block.messages.size(), 2u);
        EXPECT_EQ(block.messages[0].bytes[0], 0x99);
        EXPECT_EQ(block.messages[1].bytes[0], 0x89);
    }
}
