/*
 * Runs a writer thread sending 3000 three-note blocks through a 16-message QueuedMidiOutput while
 * its sending thread delivers them. The delivered messages are then checked for order, whole
 * blocks, and delivered plus dropped adding up to all sent.
 */
#include "core/bindings/midi/QueuedMidiOutput.h"

#include "tests/support/FakeMidiOutputBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using core::bindings::midi::QueuedMidiOutput;
using mivo::test::FakeMidiOutputBackend;

// A writer thread against the sending thread through a small ring that wraps and fills
// often: every message arrives once, in order, in whole blocks, or is counted as dropped.
// Meant to run under ThreadSanitizer.
TEST(QueuedMidiOutputThreads, TheWriterAndTheSenderShareTheQueueSafely)
{
    constexpr int blocks = 3000;
    constexpr int perBlock = 3;
    FakeMidiOutputBackend backend;
    backend.addDevice("Synth", "20-0");
    auto output = std::make_unique<QueuedMidiOutput>(backend.openDevice("20-0"), 16);

    std::thread writer(
        [&]
        {
            juce::MidiBuffer midi;
            for (int block = 0; block < blocks; ++block)
            {
                midi.clear();
                for (int i = 0; i < perBlock; ++i)
                {
                    // Each message carries its running number: channel − 1 = number / 16384 % 16,
                    // note = number / 128 % 128, velocity = number % 128; the 9000 numbers used
                    // fit easily.
                    const int number = block * perBlock + i;
                    midi.addEvent(juce::MidiMessage::noteOn(1 + number / 16384 % 16, number / 128 % 128,
                                                            static_cast<juce::uint8>(number % 128)),
                                  i);
                }
                output->sendBlock(midi, 1.0, 44100.0);
                // A short pause every eighth block lets the sender catch up, so the ring both
                // fills and empties.
                if (block % 8 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    writer.join();
    const int dropped = output->getDroppedMessageCount();
    // Destroying the output delivers what remains, so blocks() is complete afterwards.
    output.reset();

    const auto received = backend.blocks();
    int messages = 0;
    int last = -1;
    for (const auto& block : received)
    {
        ASSERT_FALSE(block.messages.empty());
        for (const auto& message : block.messages)
        {
            // Reverses the encoding: (channel nibble × 128 + note) × 128 + velocity.
            const int number = ((message.bytes[0] & 0x0f) * 128 + message.bytes[1]) * 128 + message.bytes[2];
            // Strictly rising numbers mean nothing repeats or changes order; gaps from drops are
            // allowed.
            EXPECT_GT(number, last);
            last = number;
            ++messages;
        }
        const auto& first = block.messages.front();
        const int firstNumber = ((first.bytes[0] & 0x0f) * 128 + first.bytes[1]) * 128 + first.bytes[2];
        // Drops keep a block's first messages, so each delivered block must start at a multiple of
        // three.
        EXPECT_EQ(firstNumber % perBlock, 0) << "a block lost its beginning";
    }
    EXPECT_EQ(messages + dropped, blocks * perBlock);
    EXPECT_GT(messages, 0);
}
