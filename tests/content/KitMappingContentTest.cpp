/*
 * Checks the factory kit mapping files loaded from the source tree: their folder layout and
 * counts, the root tag and the four version forms in use, and that each file holds exactly the
 * known elements with every note written as a note name. It also checks that the General MIDI
 * mappings use the standard drum notes. Last, it checks that the program's mapping manager reads
 * each installed copy back into the channel, the first kit's notes and the voice names.
 * noteFromName follows the note naming the files use, and a test of its own pins its edge cases.
 */
#include "tests/content/ContentFiles.h"

#include "managers/kits/MidiMappingManager.h"
#include "managers/storage/StorageManager.h"
#include "plugin/processor/PluginProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

using namespace mivo::test::content;

namespace
{

// Voice prefixes as they appear in element names and in the note parameter IDs.
const char* const kVoices[] = {"bd", "sn", "hh"};
// Sharps only, indexed by pitch class, so a flat such as "Db1" matches "D" and then fails on its
// octave.
const char* const kNoteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// A note name exactly as the program writes one (C1 = 36), or nothing.
std::optional<int> noteFromName(const juce::String& name)
{
    for (int pitch = 11; pitch >= 0; --pitch)
    {
        // Longest names first, so that "C#1" is not read as "C" and "#1".
        const juce::String pitchName = kNoteNames[pitch];
        if (!name.startsWith(pitchName))
            continue;
        const auto octave = name.substring(pitchName.length());
        const auto digits = octave.trimCharactersAtStart("-");
        // The octave must be digits with at most one leading minus, so "C1.0", a bare "C" and
        // "C--1" are all rejected.
        if (digits.isEmpty() || !digits.containsOnly("0123456789") || octave.length() - digits.length() > 1)
            return std::nullopt;
        // Octave -2 starts at note 0: C-2 = 0, C1 = 12 * 3 = 36, G8 = 7 + 12 * 10 = 127, and G#8 =
        // 128 falls out of range on the next line.
        const int note = pitch + 12 * (octave.getIntValue() + 2);
        if (note < 0 || note > 127)
            return std::nullopt;
        return note;
    }
    // Reached when no pitch name is a prefix, as for lower-case "c1" or "X5".
    return std::nullopt;
}

juce::String formVersion(const juce::XmlElement& root)
{
    // A label for tallying forms; a root that has presetVersion is counted under it even if it
    // also has version.
    return root.hasAttribute("presetVersion") ? "presetVersion " + root.getStringAttribute("presetVersion")
                                              : "version " + root.getStringAttribute("version");
}

} // namespace

TEST(KitMappingContent, FoldersHoldTheirCounts)
{
    std::map<juce::String, int> counts;
    std::map<juce::String, std::set<juce::String>> vendors;
    for (const auto& mapping : loadFamily(kKitMappings))
    {
        // Files in a vendor subfolder are tallied under their top folder plus " vendors", apart
        // from the files directly in that top folder.
        const auto key = mapping.folders[0] + (mapping.folders.size() > 1 ? " vendors" : "");
        ++counts[key];
        if (mapping.folders.size() > 1)
            vendors[mapping.folders[0]].insert(mapping.folders[1]);
    }
    const std::map<juce::String, int> expected{{"[Factory] General MIDI", 2},
                                               {"[Factory] Hardware", 5},
                                               {"[Factory] Hardware vendors", 19},
                                               {"[Factory] Software", 20},
                                               {"[Factory] Software vendors", 76}};
    EXPECT_EQ(counts, expected);
    // The number of distinct vendor subfolders under each top folder.
    EXPECT_EQ(vendors["[Factory] Hardware"].size(), 4u);
    EXPECT_EQ(vendors["[Factory] Software"].size(), 8u);
}

TEST(KitMappingContent, RootAndVersions)
{
    std::map<juce::String, int> versions;
    for (const auto& mapping : loadFamily(kKitMappings))
    {
        SCOPED_TRACE(mapping.sourceName.toStdString());
        EXPECT_EQ(mapping.xml->getTagName(), "KitMapping");
        EXPECT_TRUE(mapping.xml->getStringAttribute("author").isNotEmpty());
        ++versions[formVersion(*mapping.xml)];
    }
    const std::map<juce::String, int> expected{
        {"presetVersion 1.0", 90}, {"presetVersion 2.0", 30}, {"version 4.0", 1}, {"version 5.0", 1}};
    EXPECT_EQ(versions, expected);
}

// Each file holds a description, the channel, and for each of the four kits a note, an
// accent note and a note-off switch per voice; voice names only where the file's form
// reads them. Nothing else, so that a misspelt element cannot hide.
TEST(KitMappingContent, EveryElementIsKnownAndEveryNoteIsANoteName)
{
    for (const auto& mapping : loadFamily(kKitMappings))
    {
        SCOPED_TRACE(mapping.sourceName.toStdString());
        std::map<juce::String, int> seen;
        for (auto* child : mapping.xml->getChildIterator())
            ++seen[child->getTagName()];

        EXPECT_EQ(seen["Description"], 1);
        // The description must also come first among the children and stay within 1000 characters
        // of text.
        EXPECT_TRUE(mapping.xml->getFirstChildElement()->hasTagName("Description"));
        EXPECT_LE(mapping.xml->getChildByName("Description")->getAllSubText().length(), 1000);

        // An ASSERT, because the next line dereferences the MIDI_Channel element.
        ASSERT_EQ(seen["MIDI_Channel"], 1);
        const auto channel = mapping.xml->getChildByName("MIDI_Channel")->getStringAttribute("value");
        // Digits only, so a sign, blanks or a decimal point fail even when getIntValue would read
        // a channel from 1 to 16.
        EXPECT_TRUE(channel.containsOnly("0123456789") && channel.getIntValue() >= 1 &&
                    channel.getIntValue() <= 16)
            << channel;

        std::set<juce::String> expected{"Description", "MIDI_Channel"};
        // Builds the allowed set: for 4 kits and 3 voices, a note, an accent note and a note-off
        // tag, which makes 36 names besides Description and MIDI_Channel.
        for (int kit = 1; kit <= 4; ++kit)
            for (const juce::String voice : kVoices)
            {
                const auto prefix = "kit" + juce::String(kit) + "_" + voice;
                for (const auto& suffix : {"_note", "_acc_note"})
                {
                    expected.insert(prefix + suffix);
                    auto* element = mapping.xml->getChildByName(prefix + suffix);
                    // The note and the accent note are required for every kit and voice; the
                    // note-off tag is allowed but not required.
                    ASSERT_NE(element, nullptr) << prefix + suffix;
                    const auto name = element->getStringAttribute("value");
                    EXPECT_TRUE(noteFromName(name).has_value()) << prefix + suffix << " = " << name;
                }
                expected.insert(prefix + "_note_off");
            }
        // Only the version 5.0 form reads voice names, and only first-kit names of at most 6
        // characters are allowed.
        const bool readsNames = mapping.xml->getStringAttribute("version") == "5.0";
        for (const juce::String voice : kVoices)
            if (auto* name = mapping.xml->getChildByName("kit1_" + voice + "_name"))
            {
                EXPECT_TRUE(readsNames) << "voice names in a form that does not read them";
                EXPECT_TRUE(name->getStringAttribute("value").isNotEmpty());
                EXPECT_LE(name->getStringAttribute("value").length(), 6);
                expected.insert("kit1_" + voice + "_name");
            }

        for (const auto& [tag, count] : seen)
        {
            EXPECT_TRUE(expected.count(tag) == 1) << "unknown element " << tag;
            // A known tag that appears twice fails here too, since the later copy could differ
            // from the one read.
            EXPECT_EQ(count, 1) << tag;
        }
    }
}

TEST(KitMappingContent, NoteNamesReadBackAsTheProgramWritesThem)
{
    // B-1 = 11 + 12 * 1 = 23 and F#1 = 6 + 12 * 3 = 42.
    const std::pair<const char*, int> cases[] = {{"C-2", 0},  {"B-1", 23}, {"C0", 24}, {"C1", 36},
                                                 {"F#1", 42}, {"C3", 60},  {"G8", 127}};
    for (const auto& [name, note] : cases)
        EXPECT_EQ(noteFromName(name), note) << name;
    // Each name fails for its own reason: a flat, an unknown letter, no octave, a note above 127,
    // a decimal octave and a lower-case letter.
    for (const auto* bad : {"Db1", "X5", "C", "G#8", "C1.0", "c1"})
        EXPECT_FALSE(noteFromName(bad).has_value()) << bad;
}

TEST(KitMappingContent, GeneralMidiKitsPlayKick36Snare38ClosedHat42)
{
    int found = 0;
    for (const auto& mapping : loadFamily(kKitMappings))
    {
        if (mapping.folderPath != "[Factory] General MIDI")
            continue;
        ++found;
        SCOPED_TRACE(mapping.sourceName.toStdString());
        EXPECT_EQ(noteFromName(mapping.xml->getChildByName("kit1_bd_note")->getStringAttribute("value")), 36);
        EXPECT_EQ(noteFromName(mapping.xml->getChildByName("kit1_sn_note")->getStringAttribute("value")), 38);
        EXPECT_EQ(noteFromName(mapping.xml->getChildByName("kit1_hh_note")->getStringAttribute("value")), 42);
    }
    // Exactly two mappings must sit directly in the General MIDI folder, so a moved or renamed
    // folder cannot leave the loop checking nothing.
    EXPECT_EQ(found, 2);
}

// The program's own reader takes every installed factory mapping as its file states it: the
// channel, the first kit's three notes and, in the forms that carry them, the voice names.
TEST(KitMappingContent, EveryInstalledMappingReadsAsWritten)
{
    // The temporary home gives the processor a fresh data folder, from which the installed
    // mappings are read below.
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
    auto& manager = *processor.midiMappingManager;
    // The channel is set and read through these callbacks, so they must exist before the loop
    // calls them.
    ASSERT_TRUE(manager.midiChannelGetter);
    const juce::String defaultNames[] = {"BD", "SN", "HH"};

    for (const auto& mapping : loadFamily(kKitMappings))
    {
        SCOPED_TRACE(mapping.sourceName.toStdString());
        auto path = mapping.folders;
        path.add(mapping.name + ".xml");
        const auto installed = StorageManager::getInstance().getMidiMappingsFactoryDirectory().getChildFile(
            path.joinIntoString("/"));

        // Start from other values than the file's, so that a setting the reader skips shows.
        const int channel = mapping.xml->getChildByName("MIDI_Channel")->getIntAttribute("value");
        // The result differs from any channel of 1 to 16: 16 becomes 1 and 3 becomes 4.
        manager.midiChannelSetter(channel % 16 + 1);
        std::optional<int> notes[3];
        for (int voice = 0; voice < 3; ++voice)
        {
            const juce::String prefix = kVoices[voice];
            notes[voice] = noteFromName(
                mapping.xml->getChildByName("kit1_" + prefix + "_note")->getStringAttribute("value"));
            ASSERT_TRUE(notes[voice].has_value()) << prefix;
            auto* parameter = processor.apvts.getParameter(prefix + "_note");
            // Moves the note one higher, wrapping 127 to 0, through its normalised value, because
            // setValueNotifyingHost takes a value in 0..1.
            parameter->setValueNotifyingHost(
                parameter->convertTo0to1(static_cast<float>((*notes[voice] + 1) % 128)));
            // No file gives this name, so a file without names must reset each voice to its
            // default for the check below to pass.
            manager.setInstrumentName(voice, "x");
        }

        // Loads the installed copy in the data folder, not the source file, so the install step is
        // exercised too.
        ASSERT_TRUE(manager.loadMappingFromFile(installed));

        EXPECT_EQ(manager.midiChannelGetter(), channel);
        for (int voice = 0; voice < 3; ++voice)
        {
            const juce::String prefix = kVoices[voice];
            // The raw value is in note numbers and is compared exactly with the note read from the
            // file.
            EXPECT_EQ(processor.apvts.getRawParameterValue(prefix + "_note")->load(),
                      static_cast<float>(*notes[voice]))
                << prefix;

            const auto* name = mapping.xml->getChildByName("kit1_" + prefix + "_name");
            // A voice with no name element in the file expects its default name.
            EXPECT_EQ(manager.getInstrumentName(voice),
                      name != nullptr ? name->getStringAttribute("value") : defaultNames[voice]);
        }
    }
}
