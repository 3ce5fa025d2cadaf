// The saved plug-in state: its byte form, what a round trip brings back, what a restore
// does with values from outside, and the calls it posts afterwards.
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/FakeMidiOutputBackend.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using mivo::offline::ClockSource;

namespace
{

// The root element's attribute names in the order they are saved. They are compared as an ordered
// list, so adding or moving an attribute means editing this list too.
const juce::StringArray rootAttributes{"version",
                                       "minCompatibleVersion",
                                       "internal_clock_sync",
                                       "internal_clock_bpm",
                                       "midi_output_channel",
                                       "midi_output_device_name",
                                       "midi_output_device_id",
                                       "xy_map_animation",
                                       "beat_monitor_state",
                                       "theme_name",
                                       "chaos_type",
                                       "editor_width",
                                       "editor_height",
                                       "preset_name",
                                       "preset_category",
                                       "preset_modified",
                                       "midi_mapping_name",
                                       "midi_mapping_modified",
                                       "kit1_bd_name",
                                       "kit1_sn_name",
                                       "kit1_hh_name"};

juce::MemoryBlock stateOf(KorvelZQRMivoProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

// Read back with the framework's own reader, independent of the processor's.
std::unique_ptr<juce::XmlElement> xmlOf(const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
}

void restore(KorvelZQRMivoProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

// Hand-made XML is first encoded with JUCE's copyXmlToBinary, so it reaches setStateInformation by
// the same binary path as a host's block.
void restore(KorvelZQRMivoProcessor& processor, const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(xml, block);
    restore(processor, block);
}

// Values are keyed by parameter ID, so the states of two processors compare as whole maps; each
// value is read through apvts, in the parameter's own units.
std::map<juce::String, float> parameterValues(KorvelZQRMivoProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        values[ranged->getParameterID()] =
            processor.apvts.getRawParameterValue(ranged->getParameterID())->load();
    }
    return values;
}

// getDefaultValue is normalised to 0..1; convertFrom0to1 maps it into the parameter's range, the
// same units the saved value attributes and the raw values use.
float defaultOf(KorvelZQRMivoProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.apvts.getParameter(id);
    return parameter->convertFrom0to1(parameter->getDefaultValue());
}

float rawValue(KorvelZQRMivoProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue(id)->load();
}

// Moves every parameter well away from its default.
void moveEveryParameter(KorvelZQRMivoProcessor& processor)
{
    // Every normalised value ends up at least 0.4 from its default: a default of 0.5 goes to 0.9,
    // and a default of 0.7 goes to 0.1.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost(parameter->getDefaultValue() > 0.5f ? 0.1f : 0.9f);
}

// Every setting the state carries, away from its first value; the mapping is left unedited.
void changeEverySetting(KorvelZQRMivoProcessor& processor)
{
    auto& presets = *processor.presetManager;
    // The ASSERT macros return from this void helper on failure, and the test then goes on with
    // whatever settings were made so far.
    ASSERT_TRUE(presets.loadPreset("A Boom", "[Factory] Complex"));
    // Marking the preset modified makes the saved preset_modified attribute differ from a fresh
    // state.
    presets.modified.store(true);

    auto& mappings = *processor.midiMappingManager;
    const auto gm = std::find_if(mappings.mappings.begin(), mappings.mappings.end(),
                                 [](const auto& m) { return m.name == "GM Standard Kit"; });
    ASSERT_NE(gm, mappings.mappings.end());
    ASSERT_TRUE(mappings.loadMappingFromFile(gm->file));
    // The three instrument names are changed; the restore test later expects the second one,
    // SNARE.
    mappings.setInstrumentName(0, "KICK");
    mappings.setInstrumentName(1, "SNARE");
    mappings.setInstrumentName(2, "HAT");

    moveEveryParameter(processor);
    processor.internalClockSync.store(0.0f);
    processor.internalClockBpm.store(97.5f);
    // The setter takes channel 5; the restored voices are expected to hold the zero-based index 4.
    mappings.midiChannelSetter(5);
    processor.xyMapAnimation.store(false);
    processor.beatMonitor.store(0.0f);
    processor.currentThemeName = "Light";
    processor.chaosMode.store(1);
    processor.editorWidth.store(800);
    processor.editorHeight.store(400);

    // The posted calls run before modified is cleared, because the renaming's posted edit marks
    // would otherwise raise it again after the clear.
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    mappings.modified.store(false);
}

// A std::map ignores attribute order, unlike the ordered comparison in the byte-form test.
std::map<juce::String, juce::String> attributesOf(const juce::XmlElement& xml)
{
    std::map<juce::String, juce::String> attributes;
    for (int i = 0; i < xml.getNumAttributes(); ++i)
        attributes[xml.getAttributeName(i)] = xml.getAttributeValue(i);
    return attributes;
}

// A saved state of a fresh plug-in with attributes replaced, for the rules of one value.
std::unique_ptr<juce::XmlElement>
stateWith(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    // Each call starts from the state of a fresh host processor. A null value removes the
    // attribute, which is how the cases for missing attributes are built.
    auto source = mivo::offline::createProcessor(ClockSource::host);
    auto xml = xmlOf(stateOf(*source));
    for (const auto& [name, value] : attributes)
    {
        if (value == nullptr)
            xml->removeAttribute(name);
        else
            xml->setAttribute(name, value);
    }
    return xml;
}

juce::XmlElement* paramChild(juce::XmlElement& root, const juce::String& id)
{
    // getChildByAttribute returns null when no PARAM child carries that id.
    return root.getChildByAttribute("id", id);
}

class PluginState : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
};

} // namespace

TEST_F(PluginState, TheBlockIsJucesBinaryXmlWithTheAttributesInOrder)
{
    auto processor = mivo::offline::createProcessor(ClockSource::host);
    const auto block = stateOf(*processor);
    const auto* bytes = static_cast<const unsigned char*>(block.getData());
    const auto size = block.getSize();

    // The layout is a 4-byte tag, a 4-byte little-endian length, the XML text and one closing zero
    // byte, so the block needs more than 4 + 4 + 1 = 9 bytes. A 1009-byte block carries length
    // 1000.
    ASSERT_GT(size, 9u);
    EXPECT_EQ(juce::String::fromUTF8(reinterpret_cast<const char*>(bytes), 4), "VC2!");
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), size - 9);
    EXPECT_EQ(bytes[size - 1], 0);

    // The text starts at offset 8 and leaves out the closing zero.
    const auto text =
        juce::String::fromUTF8(reinterpret_cast<const char*>(bytes + 8), static_cast<int>(size - 9));
    // The text is one line: the XML declaration, one space, then the root with version as its
    // first attribute, and no CR or LF anywhere.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <KorvelZQRMivo version=\"1.0\""))
        << text.substring(0, 80);
    EXPECT_FALSE(text.containsAnyOf("\r\n"));

    const auto xml = xmlOf(block);
    ASSERT_NE(xml, nullptr);
    juce::StringArray names;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        names.add(xml->getAttributeName(i));
    EXPECT_EQ(names, rootAttributes);
    // These are the values a fresh host processor saves.
    EXPECT_EQ(xml->getStringAttribute("minCompatibleVersion"), "0.3.0");
    EXPECT_EQ(xml->getStringAttribute("chaos_type"), "ZQR");
    EXPECT_EQ(xml->getStringAttribute("midi_output_channel"), "10");
    EXPECT_EQ(xml->getStringAttribute("kit1_sn_name"), "SN");

    // Each parameter gets one PARAM child with exactly an id and a value attribute, and a fresh
    // processor saves each value at its default.
    EXPECT_EQ(xml->getNumChildElements(), NUM_PARAMETERS);
    for (const auto* child : xml->getChildIterator())
    {
        EXPECT_EQ(child->getTagName(), "PARAM");
        EXPECT_EQ(child->getNumAttributes(), 2);
        EXPECT_EQ(child->getDoubleAttribute("value"), defaultOf(*processor, child->getStringAttribute("id")))
            << child->getStringAttribute("id");
    }
}

TEST_F(PluginState, ARoundTripRestoresEveryValueAndAttribute)
{
    auto source = mivo::offline::createProcessor(ClockSource::host);
    changeEverySetting(*source);
    const auto saved = stateOf(*source);
    const auto savedXml = xmlOf(saved);
    // chaos_type is saved as HARDWARE for mode 1 and ZQR for mode 0.
    EXPECT_EQ(savedXml->getStringAttribute("chaos_type"), "HARDWARE");
    EXPECT_EQ(savedXml->getStringAttribute("preset_category"), "[Factory] Complex");

    auto target = mivo::offline::createProcessor(ClockSource::host);
    restore(*target, saved);
    // The restore posts part of its work, so the posted calls must run before anything is
    // compared.
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());

    EXPECT_EQ(parameterValues(*target), parameterValues(*source));
    // Saving the target again must give back the source's attributes one for one.
    EXPECT_EQ(attributesOf(*xmlOf(stateOf(*target))), attributesOf(*savedXml));

    EXPECT_FALSE(target->presetManager->restoringState.load());
    EXPECT_FALSE(target->midiMappingManager->loading.load());
    // The note changes of the restore did not mark the restored mapping edited.
    EXPECT_FALSE(target->midiMappingManager->modified.load());
    EXPECT_TRUE(target->presetManager->modified.load());
    // The preset file, the edited flag and the instrument names all survive the round trip.
    EXPECT_EQ(target->presetManager->currentPresetFile, source->presetManager->currentPresetFile);
    EXPECT_EQ(target->midiMappingManager->getInstrumentName(1), "SNARE");
    for (const auto& voice : target->channels)
        EXPECT_EQ(voice.midiChannelIndex.load(), 4);

    EXPECT_TRUE(target->useInternalClock.load()) << "the state ran from the internal clock";
    EXPECT_EQ(target->internalClock->getBPM(), 97.5);
    EXPECT_EQ(target->colorScheme, ColorScheme::light());
    // The restore raises both flags, so the next block takes over the restored settings.
    EXPECT_TRUE(target->flushRequested.load());
    EXPECT_TRUE(target->parametersDirty.load());
}

TEST_F(PluginState, AStateFromThePluginRestoresInTheStandalone)
{
    auto plugin = mivo::offline::createProcessor(ClockSource::host);
    changeEverySetting(*plugin);
    // The plug-in's state is saved with host sync on; the standalone restores it as 0, and in
    // every other attribute and value it matches.
    plugin->internalClockSync.store(1.0f);
    const auto saved = stateOf(*plugin);

    auto standalone = mivo::offline::createProcessor(ClockSource::internal);
    restore(*standalone, saved);
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());

    EXPECT_EQ(parameterValues(*standalone), parameterValues(*plugin));
    auto expected = attributesOf(*xmlOf(saved));
    auto restored = attributesOf(*xmlOf(stateOf(*standalone)));
    EXPECT_EQ(restored["internal_clock_sync"].getDoubleValue(), 0.0);
    expected.erase("internal_clock_sync");
    restored.erase("internal_clock_sync");
    EXPECT_EQ(restored, expected);
    EXPECT_TRUE(standalone->useInternalClock.load());
}

TEST_F(PluginState, TheStandaloneSelectsTheSavedOutputAgain)
{
    auto backend = std::make_shared<mivo::test::FakeMidiOutputBackend>();
    // The fake backend is installed for the scope of the test and offers a single device, Synth
    // with id synth-1.
    const mivo::test::ScopedMidiOutputBackend useFake(backend);
    backend->addDevice("Synth", "synth-1");

    auto first = mivo::offline::createProcessor(ClockSource::internal);
    const auto onOwnPort = xmlOf(stateOf(*first));
    // With no device chosen, both output attributes are saved empty.
    EXPECT_EQ(onOwnPort->getStringAttribute("midi_output_device_name"), "");
    EXPECT_EQ(onOwnPort->getStringAttribute("midi_output_device_id"), "");

    first->setMidiOutputDevice({"Synth", "synth-1"});
    const auto onDevice = stateOf(*first);
    EXPECT_EQ(xmlOf(onDevice)->getStringAttribute("midi_output_device_id"), "synth-1");

    auto second = mivo::offline::createProcessor(ClockSource::internal);
    restore(*second, onDevice);
    // Status 1 once the saved id is found and selected; restoring the state with empty attributes
    // brings the status back to 0, while a host processor stays at -1 with no identifier at all.
    EXPECT_EQ(second->midiOutputStatus.load(), 1);
    EXPECT_EQ(second->midiOutputIdentifier, "synth-1");

    restore(*second, *onOwnPort);
    EXPECT_EQ(second->midiOutputStatus.load(), 0);

    // A plug-in leaves the output to its host.
    auto plugin = mivo::offline::createProcessor(ClockSource::host);
    restore(*plugin, onDevice);
    EXPECT_EQ(plugin->midiOutputStatus.load(), -1);
    EXPECT_EQ(plugin->midiOutputIdentifier, "");
}

TEST_F(PluginState, AnUnreadableBlockChangesNothingAndPostsNothing)
{
    auto processor = mivo::offline::createProcessor(ClockSource::host);
    changeEverySetting(*processor);
    const auto good = stateOf(*processor);

    // All four callbacks count into one counter, which must still be zero after every rejected
    // restore and after the posted calls have run.
    int calls = 0;
    processor->onThemeChanged = [&calls](const juce::String&) { ++calls; };
    processor->onStateRestored = [&calls] { ++calls; };
    processor->presetManager->onPresetStateChanged = [&calls] { ++calls; };
    processor->midiMappingManager->onMappingStateChanged = [&calls] { ++calls; };
    // Both flags are lowered first, so a raised flag can only come from a restore that should have
    // been refused.
    processor->flushRequested.store(false);
    processor->parametersDirty.store(false);

    // Bytes as they are: a juce::String could not hold the invalid UTF-8 case.
    const auto withText = [](const std::string& text)
    {
        // The length is copied as a raw uint32, which matches the little-endian field on a
        // little-endian machine; the trailing empty string adds the closing zero byte.
        juce::MemoryBlock block;
        block.append("VC2!", 4);
        const auto length = static_cast<juce::uint32>(text.size());
        block.append(&length, 4);
        block.append(text.data(), text.size());
        block.append("", 1);
        return block;
    };
    const auto patched = [&good](std::size_t offset, juce::uint8 byte)
    {
        // A copy of the good block with a single byte replaced.
        auto block = good;
        static_cast<juce::uint8*>(block.getData())[offset] = byte;
        return block;
    };
    auto lengthZero = good;
    // Zeroes the four length bytes at offsets 4 to 7.
    std::memset(static_cast<char*>(lengthZero.getData()) + 4, 0, 4);
    auto lengthNegative = good;
    // Byte 7 is the high byte of the little-endian length; 0x80 sets its sign bit, so read as a
    // signed 32-bit value the length is negative.
    static_cast<juce::uint8*>(lengthNegative.getData())[7] = 0x80;

    // 20000 opening tags followed by 20000 matching closing tags: well-formed XML, but nested
    // 20000 levels deep.
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<KorvelZQRMivo>";
    for (int i = 0; i < 20000; ++i)
        deep += "</KorvelZQRMivo>";

    // Each case damages one thing: the size, the tag, the length field, the XML text, its
    // encoding, its depth or the presence of a DTD entity.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> blocks{
        {"empty", {}},
        {"header only", juce::MemoryBlock(good.getData(), 8)},
        {"bad magic", patched(0, 'W')},
        {"length zero", lengthZero},
        {"negative length", lengthNegative},
        {"cut short", juce::MemoryBlock(good.getData(), good.getSize() / 2)},
        {"not xml", withText("not xml at all")},
        {"another root", withText("<KorvelZQR theme_name=\"Light\"/>")},
        {"invalid UTF-8", withText("<KorvelZQRMivo theme_name=\"\xc3\"/>")},
        {"nested too deep", withText(deep)},
        {"doctype", withText("<!DOCTYPE x [<!ENTITY a \"b\">]><KorvelZQRMivo theme_name=\"&a;\"/>")},
    };

    for (const auto& [name, block] : blocks)
    {
        restore(*processor, block);
        // Saving again must give exactly the good block, byte for byte, so nothing was changed.
        EXPECT_EQ(stateOf(*processor), good) << name;
        EXPECT_FALSE(processor->flushRequested.load()) << name;
        EXPECT_FALSE(processor->parametersDirty.load()) << name;
        EXPECT_FALSE(processor->presetManager->restoringState.load()) << name;
        EXPECT_FALSE(processor->midiMappingManager->loading.load()) << name;
    }
    // Null data with a positive size must also be refused; its effect is covered by the zero call
    // count below.
    processor->setStateInformation(nullptr, 100);

    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(calls, 0);
}

TEST_F(PluginState, RootTagIsComparedIgnoringCase)
{
    auto processor = mivo::offline::createProcessor(ClockSource::host);
    auto xml = stateWith({{"theme_name", "Light"}});
    // The root tag is accepted in lower case, but saving writes the canonical spelling again.
    xml->setTagName("korvelzqrmivo");
    restore(*processor, *xml);
    EXPECT_EQ(processor->currentThemeName, "Light");
    EXPECT_EQ(xmlOf(stateOf(*processor))->getTagName(), "KorvelZQRMivo");
}

TEST_F(PluginState, RestoredValuesFollowTheirRules)
{
    struct Case
    {
        const char* attribute;
        const char* text; // null: the attribute is left out
        std::function<void(KorvelZQRMivoProcessor&)> check;
    };
    // The voices keep a zero-based index, so one is added to compare with the attribute's 1-based
    // channel.
    const auto channelIs = [](int channel)
    {
        return [channel](KorvelZQRMivoProcessor& p)
        {
            for (const auto& voice : p.channels)
                EXPECT_EQ(voice.midiChannelIndex.load() + 1, channel);
        };
    };
    const auto tempoIs = [](float bpm)
    {
        return [bpm](KorvelZQRMivoProcessor& p)
        {
            EXPECT_EQ(p.internalClockBpm.load(), bpm);
            EXPECT_EQ(p.internalClock->getBPM(), bpm);
        };
    };
    const auto chaosIs = [](int mode)
    { return [mode](KorvelZQRMivoProcessor& p) { EXPECT_EQ(p.chaosMode.load(), mode); }; };

    // chaos_type matches only the exact HARDWARE, unlike the root tag, and a missing one means
    // mode 0. 1e999 is not finite, so the fresh 120 BPM stays. Channels are clamped to 1 to 16,
    // 7.9 becomes 7, and a missing channel leaves the fresh 10. An unknown theme keeps its name
    // but gets the dark colour scheme.
    const std::vector<Case> cases{
        {"chaos_type", nullptr, chaosIs(0)},
        {"chaos_type", "hardware", chaosIs(0)},
        {"chaos_type", "HARDWARE", chaosIs(1)},
        {"internal_clock_bpm", "300", tempoIs(240.0f)},
        {"internal_clock_bpm", "10", tempoIs(40.0f)},
        {"internal_clock_bpm", "1e999", tempoIs(120.0f)},
        {"midi_output_channel", "0", channelIs(1)},
        {"midi_output_channel", "99", channelIs(16)},
        {"midi_output_channel", "-99999999999999999999", channelIs(1)},
        {"midi_output_channel", "7.9", channelIs(7)},
        {"midi_output_channel", nullptr, channelIs(10)},
        {"xy_map_animation", "0", [](auto& p) { EXPECT_FALSE(p.xyMapAnimation.load()); }},
        {"beat_monitor_state", "4294967296", [](auto& p) { EXPECT_EQ(p.beatMonitor.load(), 1.0f); }},
        {"editor_width", "5000", [](auto& p) { EXPECT_EQ(p.editorWidth.load(), 5000); }},
        {"theme_name", "No Such Theme",
         [](auto& p)
         {
             EXPECT_EQ(p.currentThemeName, "No Such Theme");
             EXPECT_EQ(p.colorScheme, ColorScheme::dark());
         }},
        {"internal_clock_sync", "0", [](auto& p) { EXPECT_TRUE(p.useInternalClock.load()); }},
        {"internal_clock_sync", "1", [](auto& p) { EXPECT_FALSE(p.useInternalClock.load()); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.attribute) + "=" + (c.text != nullptr ? c.text : "(missing)"));
        auto processor = mivo::offline::createProcessor(ClockSource::host);
        // Chaos mode 1 and beat monitor 0 are set beforehand, so the checks for mode 0 and monitor
        // 1 show what the restore did rather than the defaults.
        processor->chaosMode.store(1);
        processor->beatMonitor.store(0.0f);
        restore(*processor, *stateWith({{c.attribute, c.text}}));
        c.check(*processor);
    }
}

TEST_F(PluginState, MissingAttributesLeaveTheirSettingsAlone)
{
    auto processor = mivo::offline::createProcessor(ClockSource::host);
    changeEverySetting(*processor);
    const auto before = attributesOf(*xmlOf(stateOf(*processor)));
    const auto valuesBefore = parameterValues(*processor);

    // Nothing but the root: no attribute, and no parameter child either.
    juce::XmlElement bare(KorvelZQRMivoProcessor::stateType);
    restore(*processor, bare);
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());

    EXPECT_EQ(parameterValues(*processor), valuesBefore);
    EXPECT_EQ(xmlOf(stateOf(*processor))->getNumChildElements(), NUM_PARAMETERS);

    auto expected = before;
    expected["chaos_type"] = "ZQR"; // the one setting a missing attribute changes
    EXPECT_EQ(attributesOf(*xmlOf(stateOf(*processor))), expected);
}

TEST_F(PluginState, TheStandaloneKeepsItsInternalClock)
{
    auto standalone = mivo::offline::createProcessor(ClockSource::internal);
    // The standalone ignores a sync value of 1.0, keeps its internal clock and saves 0 again.
    restore(*standalone, *stateWith({{"internal_clock_sync", "1.0"}}));
    EXPECT_TRUE(standalone->useInternalClock.load());
    EXPECT_EQ(standalone->internalClockSync.load(), 0.0f);
    EXPECT_EQ(xmlOf(stateOf(*standalone))->getDoubleAttribute("internal_clock_sync"), 0.0);
}

TEST_F(PluginState, AnOlderStateKeepsTheBeatMonitorAsAParameter)
{
    const auto legacy = [](const char* value, const char* stateFlag)
    {
        // A null flag removes the root's beat_monitor_state, so only the old-style PARAM child
        // holds the setting.
        auto xml = stateWith({{"beat_monitor_state", stateFlag}});
        auto* child = xml->createNewChildElement("PARAM");
        child->setAttribute("id", "beat_monitor");
        child->setAttribute("value", value);
        return xml;
    };

    auto processor = mivo::offline::createProcessor(ClockSource::host);
    restore(*processor, *legacy("0.0", nullptr));
    EXPECT_EQ(processor->beatMonitor.load(), 0.0f);
    restore(*processor, *legacy("1.0", nullptr));
    EXPECT_EQ(processor->beatMonitor.load(), 1.0f);
    restore(*processor, *legacy("nan", nullptr));
    EXPECT_EQ(processor->beatMonitor.load(), 1.0f) << "not a number: left as it was";
    // The child says 0.0 but the root attribute says 1, and the attribute decides.
    restore(*processor, *legacy("0.0", "1"));
    EXPECT_EQ(processor->beatMonitor.load(), 1.0f) << "the state's own flag wins";
}

// Regression: "nan" and "inf" in a state reached the engine as a NaN tempo and NaN
// parameter values.
TEST_F(PluginState, NumbersThatAreNotFiniteCountAsMissing)
{
    auto processor = mivo::offline::createProcessor(ClockSource::host);
    // Values away from the defaults are set first, so a value that counts as missing can be seen
    // to leave them in place; channel 3 is stored as index 2.
    processor->internalClockBpm.store(97.0f);
    processor->editorWidth.store(900);
    processor->midiMappingManager->midiChannelSetter(3);

    auto xml = stateWith({{"internal_clock_bpm", "nan"},
                          {"internal_clock_sync", "inf"},
                          {"midi_output_channel", "nan"},
                          {"editor_width", "-inf"}});
    // Values that are not finite or do not parse fall back to the parameter's default. Finite
    // values out of range are clamped, so the test expects 9999, -500.5 and -3 to become 255, -99
    // and 0.
    const std::map<juce::String, const char*> storedValues{
        {"topographic_x", "nan"},  {"density_bd", "inf"},  {"bd_swing", "-inf"},
        {"bd_vel_value", "1e999"}, {"sn_shift", "banana"}, {"hh_clock_ratio", "NaN"},
        {"topographic_y", "9999"}, {"hh_swing", "-500.5"}, {"note_duration", "-3"},
    };
    for (const auto& [id, text] : storedValues)
        paramChild(*xml, id)->setAttribute("value", text);

    restore(*processor, *xml);

    EXPECT_EQ(processor->internalClockBpm.load(), 97.0f);
    EXPECT_EQ(processor->internalClock->getBPM(), 97.0);
    // "inf" for the sync leaves the fresh host processor's 1 in place.
    EXPECT_EQ(processor->internalClockSync.load(), 1.0f);
    EXPECT_EQ(processor->editorWidth.load(), 900);
    EXPECT_EQ(processor->channels[0].midiChannelIndex.load(), 2);

    for (const char* id :
         {"topographic_x", "density_bd", "bd_swing", "bd_vel_value", "sn_shift", "hh_clock_ratio"})
        EXPECT_EQ(rawValue(*processor, id), defaultOf(*processor, id)) << id;
    EXPECT_EQ(rawValue(*processor, "topographic_y"), 255.0f);
    EXPECT_EQ(rawValue(*processor, "hh_swing"), -99.0f);
    EXPECT_EQ(rawValue(*processor, "note_duration"), 0.0f);

    // Every parameter, not only the patched ones, must end up finite.
    for (const auto& [id, value] : parameterValues(*processor))
        EXPECT_TRUE(std::isfinite(value)) << id;
}

TEST_F(PluginState, RestoreCallsComeInOrderWhileTheFlagsAreRaised)
{
    auto processor = mivo::offline::createProcessor(ClockSource::host);
    changeEverySetting(*processor);
    const auto saved = stateOf(*processor);
    // Putting the parameters back to their defaults gives the restore changes to make; the posted
    // calls and the cleared mark make the log start from a quiet state.
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    processor->midiMappingManager->modified.store(false);

    std::vector<juce::String> log;
    // Two characters: the first shows restoringState and the second loading, with "+" for a raised
    // flag.
    const auto flags = [&processor]
    {
        return juce::String(processor->presetManager->restoringState.load() ? "+" : "-") +
               (processor->midiMappingManager->loading.load() ? "+" : "-");
    };
    processor->onThemeChanged = [&](const juce::String& theme)
    { log.push_back("theme " + theme + " " + flags()); };
    processor->presetManager->onPresetStateChanged = [&] { log.push_back("preset " + flags()); };
    processor->midiMappingManager->onMappingStateChanged = [&] { log.push_back("mapping " + flags()); };
    processor->onStateRestored = [&] { log.push_back("restored " + flags()); };

    restore(*processor, saved);
    EXPECT_EQ(log, std::vector<juce::String>{"theme Light --"}) << "only the theme is told at once";

    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    // The three note parameters' "edited" marks were posted first; they find the flags raised.
    const std::vector<juce::String> expected{"theme Light --", "mapping ++", "mapping ++", "mapping ++",
                                             "preset ++",      "mapping ++", "restored ++"};
    // Every posted call sees both flags raised, the end-of-restore call comes last, and the flags
    // are down once the calls have run.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(flags(), "--");
    EXPECT_TRUE(processor->presetManager->modified.load());
    // The restored preset is marked modified as saved, and the restore's own note changes do not
    // mark the mapping edited.
    EXPECT_FALSE(processor->midiMappingManager->modified.load());
}

// Regression: the posted end-of-restore call held a copy of the editor's callback, which
// could run after the editor that installed it had gone.
TEST_F(PluginState, ThePostedCallUsesTheCallbackOfTheMomentItRuns)
{
    auto processor = mivo::offline::createProcessor(ClockSource::host);
    const auto saved = stateOf(*processor);

    std::vector<int> calls;
    // The callback is replaced before the posted call runs, and only the replacement, which pushes
    // 2, is called.
    processor->onStateRestored = [&calls] { calls.push_back(1); };
    restore(*processor, saved);
    processor->onStateRestored = [&calls] { calls.push_back(2); };
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(calls, std::vector<int>{2});

    restore(*processor, saved);
    // Clearing the callback before the posted call runs means nothing is called.
    processor->onStateRestored = nullptr;
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(calls, std::vector<int>{2});

    // Nothing posted reaches a processor that has gone.
    processor->onStateRestored = [&calls] { calls.push_back(3); };
    restore(*processor, saved);
    // Destroying the processor with a call still posted must not run the callback, so the list
    // stays at one entry.
    processor.reset();
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(PluginState, AnEmptyPresetNameLeavesNoPresetCurrent)
{
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    // A fresh internal-clock processor starts on the factory Init preset.
    ASSERT_EQ(processor->presetManager->currentPresetName, "[Factory] Init");

    // An empty name clears both the current preset name and its file, and preset_modified "1"
    // still marks the preset modified.
    restore(*processor, *stateWith({{"preset_name", ""}, {"preset_modified", "1"}}));
    EXPECT_EQ(processor->presetManager->currentPresetName, "");
    EXPECT_EQ(processor->presetManager->currentPresetFile, juce::File());
    EXPECT_TRUE(processor->presetManager->modified.load());
}

TEST_F(PluginState, TextBetweenElementsIsIgnored)
{
    auto processor = mivo::offline::createProcessor(ClockSource::host);
    // Loose text inside the root and inside a PARAM element is skipped; the attributes and the
    // value 12 are read all the same.
    const auto xml =
        juce::parseXML("<KorvelZQRMivo theme_name=\"Light\">loose text<PARAM id=\"topographic_x\" "
                       "value=\"12\">more</PARAM></KorvelZQRMivo>");
    ASSERT_NE(xml, nullptr);
    restore(*processor, *xml);
    EXPECT_EQ(processor->currentThemeName, "Light");
    EXPECT_EQ(rawValue(*processor, "topographic_x"), 12.0f);
}
