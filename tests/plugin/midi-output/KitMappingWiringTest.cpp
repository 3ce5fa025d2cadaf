/*
 * Checks how the processor wires its MidiMappingManager: the channel hooks act on all three
 * voices' channel indices, loading a kit mapping file sets the note parameters and the channel,
 * and only note parameters mark the mapping as modified. The processor's starting theme is checked
 * as well. Each test gets a fresh temporary home, a fresh processor and a reference to that
 * processor's manager. Parameter changes are followed by a message pump, so that listeners which
 * run on the message thread have run before the checks.
 */
#include "plugin/processor/PluginProcessor.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "managers/storage/StorageManager.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
class KitMappingWiring : public testing::Test
{
protected:
    // Converts the normalized value back into the parameter's own range, so a note parameter reads
    // as a note number, such as 35 for B0.
    float noteOf(const char* id) const
    {
        auto* parameter = processor.apvts.getParameter(id);
        return parameter->convertFrom0to1(parameter->getValue());
    }

    // Reads the zero-based MIDI channel index of channels 0, 1 and 2.
    std::array<int, NUM_VOICES> channelIndices() const
    {
        return {processor.channels[0].midiChannelIndex.load(), processor.channels[1].midiChannelIndex.load(),
                processor.channels[2].midiChannelIndex.load()};
    }

    // Declared before the processor, so the home exists before the processor is built and outlives
    // it. Members are destroyed in reverse order.
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
    // Bound to the processor's own manager, so it stays valid only while the processor member,
    // declared above it, lives.
    MidiMappingManager& manager = *processor.midiMappingManager;
};
} // namespace

TEST_F(KitMappingWiring, ChannelHooksReachAllThreeVoices)
{
    // The indices start at 9 and the getter reports 10, so the getter answers one-based.
    EXPECT_EQ(channelIndices(), (std::array<int, NUM_VOICES>{9, 9, 9}));
    ASSERT_TRUE(manager.midiChannelGetter);
    ASSERT_TRUE(manager.midiChannelSetter);
    EXPECT_EQ(manager.midiChannelGetter(), 10);

    // Each case pairs a one-based channel given to the setter with the zero-based index expected
    // on every voice. Values are clamped to 1..16, then stored minus one. For example, 3 stores 2
    // and reads back 3, 17 and 1000 store 15, and 0 and -100 store 0.
    const struct
    {
        int set;
        int index;
    } cases[] = {{0, 0}, {17, 15}, {1, 0}, {16, 15}, {3, 2}, {-100, 0}, {1000, 15}};
    for (const auto& c : cases)
    {
        manager.midiChannelSetter(c.set);
        EXPECT_EQ(channelIndices(), (std::array<int, NUM_VOICES>{c.index, c.index, c.index})) << c.set;
        EXPECT_EQ(manager.midiChannelGetter(), c.index + 1) << c.set;
    }

    // The getter reads the kick's channel.
    processor.channels[0].midiChannelIndex.store(4);
    EXPECT_EQ(manager.midiChannelGetter(), 5);
}

TEST_F(KitMappingWiring, AKitMappingSetsTheNotesAndTheChannel)
{
    // The mapping file is written into the user MIDI mappings directory that the StorageManager
    // singleton reports.
    const auto file = StorageManager::getInstance().getMidiMappingsUserDirectory().getChildFile("Kit.xml");
    // In these expected numbers C1 is note 36, so B0 is 35, E1 is 40 and G#1 is 44. MIDI_Channel 2
    // becomes index 1.
    ASSERT_TRUE(core::bindings::filesystem::writeTextFileAtomically(
        file, "<KitMapping presetVersion=\"3.0\"><MIDI_Channel value=\"2\"/><kit1_bd_note value=\"B0\"/>"
              "<kit1_sn_note value=\"E1\"/><kit1_hh_note value=\"G#1\"/></KitMapping>"));

    ASSERT_TRUE(manager.loadMappingFromFile(file));
    EXPECT_EQ(noteOf("bd_note"), 35.0f);
    EXPECT_EQ(noteOf("sn_note"), 40.0f);
    EXPECT_EQ(noteOf("hh_note"), 44.0f);
    EXPECT_EQ(channelIndices(), (std::array<int, NUM_VOICES>{1, 1, 1}));

    // The message queue is pumped first, so any asynchronous parameter callbacks have run. Loading
    // leaves the mapping unmodified but marks the processor's parameters dirty.
    mivo::test::pumpMessages();
    EXPECT_FALSE(manager.modified.load());
    EXPECT_TRUE(processor.parametersDirty.load());
}

TEST_F(KitMappingWiring, OnlyNoteParameterChangesMarkTheMapping)
{
    // Each change notifies the host and then pumps messages, so the modified flag is checked only
    // after listeners have run.
    const auto change = [this](const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
        mivo::test::pumpMessages();
    };

    // These parameters are not notes, so setting them leaves the mapping unmodified.
    for (const char* id : {"bd_chaos", "note_duration", "topographic_x", "linear_grid"})
    {
        change(id, 3.0f);
        EXPECT_FALSE(manager.modified.load()) << id;
    }
    for (const char* id : {"bd_note", "sn_note", "hh_note"})
    {
        // The flag is cleared before each note parameter, so every id has to set it on its own.
        manager.modified.store(false);
        change(id, 60.0f);
        EXPECT_TRUE(manager.modified.load()) << id;
    }
}

TEST_F(KitMappingWiring, ProcessorStartsWithTheDarkTheme)
{
    EXPECT_EQ(processor.currentThemeName, "Dark");
    EXPECT_EQ(processor.colorScheme, ColorScheme::dark());
    const auto& themes = processor.themeManager->getThemes();
    // The size is asserted first, so indexing into the list cannot run past its end.
    ASSERT_GE(themes.size(), 2u);
    EXPECT_EQ(themes[0].name, "Dark");
    EXPECT_EQ(themes[1].name, "Light");
}
