/*
 * Tests reading and writing kit mapping XML: which root tags are read, the element name for each
 * voice, and how notes, channel, voice names, author and description are read across file
 * versions. It also checks what the writer produces and that it reads back unchanged. readText
 * parses a string and reads it, recording a test failure and returning empty contents when either
 * step fails; document and element build the XML. The cases show files with a presetVersion
 * attribute, or a version from 2.0 to 5.x, storing note names. Files with version 1.0 or 6.0, an
 * empty version or no version store fractions of 127. Voice names are read only from version 5 on
 * or with presetVersion.
 */
#include "managers/KitMappingFile.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
KitMappingFile::Contents readText(const juce::String& xml)
{
    const auto root = juce::parseXML(xml);
    if (root == nullptr)
    {
        // ADD_FAILURE lets the calling test go on, so its later checks run against empty contents
        // instead of stopping.
        ADD_FAILURE() << "not XML: " << xml;
        return {};
    }
    const auto contents = KitMappingFile::read(*root);
    if (!contents)
    {
        ADD_FAILURE() << "not read as a kit mapping: " << xml;
        return {};
    }
    return *contents;
}

// A root with the given attributes around the given children.
juce::String document(const juce::String& rootAttributes, const juce::String& children,
                      const juce::String& tag = "KitMapping")
{
    return "<" + tag + " " + rootAttributes + ">" + children + "</" + tag + ">";
}

juce::String element(const juce::String& name, const juce::String& value)
{
    return "<" + name + " value=\"" + value + "\"/>";
}

using Notes = std::array<std::optional<float>, NUM_VOICES>;
using Names = std::array<juce::String, NUM_VOICES>;
// The names a voice keeps when no name is read for it.
const Names defaultNames{"BD", "SN", "HH"};
} // namespace

TEST(KitMappingFile, OnlyKitMappingRootsAreRead)
{
    // Root tags match ignoring case; other tags, even close ones, are refused.
    for (const char* tag : {"KitMapping", "MidiMapping", "kitmapping", "MIDIMAPPING"})
        EXPECT_TRUE(KitMappingFile::read(juce::XmlElement(tag))) << tag;
    for (const char* tag : {"KorvelZQRMivo", "KorvelZQRTheme", "Kit", "KitMappings"})
        EXPECT_FALSE(KitMappingFile::read(juce::XmlElement(tag))) << tag;
}

TEST(KitMappingFile, ElementNames)
{
    EXPECT_EQ(KitMappingFile::voiceNameElement(0), "kit1_bd_name");
    EXPECT_EQ(KitMappingFile::voiceNameElement(1), "kit1_sn_name");
    EXPECT_EQ(KitMappingFile::voiceNameElement(2), "kit1_hh_name");
    EXPECT_EQ(KitMappingFile::voiceNoteElement(0), "kit1_bd_note");
    EXPECT_EQ(KitMappingFile::voiceNoteElement(1), "kit1_sn_note");
    EXPECT_EQ(KitMappingFile::voiceNoteElement(2), "kit1_hh_note");
}

TEST(KitMappingFile, FullProductFilesGiveTheFirstKitsNotesOnly)
{
    // Only each voice's plain kit1 note counts: accent, note-off and other kits' elements are
    // ignored, and a kit2 name leaves the defaults. C1, D1 and F#1 read as 36, 38 and 42.
    const auto contents =
        readText(document("presetVersion=\"1.0\" author=\"Korvel Audio\"",
                          "<Description>A drum module</Description>" + element("MIDI_Channel", "10") +
                              element("kit1_bd_note", "C1") + element("kit1_bd_acc_note", "C#1") +
                              element("kit1_bd_note_off", "D1") + element("kit1_sn_note", "D1") +
                              element("kit1_hh_note", "F#1") + element("kit2_bd_note", "G1") +
                              element("kit2_bd_name", "KICK2") + element("kit3_sn_note", "A1") +
                              element("kit4_hh_note", "B1")));

    EXPECT_EQ(contents.notes, (Notes{36.0f, 38.0f, 42.0f}));
    EXPECT_EQ(contents.channel, 10);
    EXPECT_EQ(contents.voiceNames, defaultNames);
    EXPECT_EQ(contents.author, "Korvel Audio");
    EXPECT_EQ(contents.description, "A drum module");
}

// A value is read from its leading number after spaces, times 127, clamped to 0..127. No value,
// empty, non-numeric, NaN, infinity and 1e400 give 0, while 1e300 and "1e" (read as 1) give 127.
// Every value is tried under four version forms that all read as fractions and ignore the name
// element.
TEST(KitMappingFile, VersionOneStoresNotesAsFractions)
{
    const struct
    {
        const char* value; // nullptr: no value attribute
        float note;
    } cases[] = {
        {"1", 127.0f},      {"0", 0.0f},     {"0.5", 63.5f},     {nullptr, 0.0f},   {"", 0.0f},
        {"nan", 0.0f},      {"inf", 0.0f},   {"1e400", 0.0f},    {"-1", 0.0f},      {"7", 127.0f},
        {"1e300", 127.0f},  {"abc", 0.0f},   {" 0.25 ", 31.75f}, {"0.5abc", 63.5f}, {"1e", 127.0f},
        {".5 half", 63.5f}, {"-0.5x", 0.0f}, {"x0.5", 0.0f},
    };
    for (const auto& c : cases)
    {
        const juce::String note = c.value == nullptr ? "<kit1_bd_note/>" : element("kit1_bd_note", c.value);
        for (const char* version : {"version=\"1.0\"", "", "version=\"6.0\"", "version=\"\""})
        {
            const auto contents = readText(document(version, note + element("kit1_bd_name", "KICK")));
            EXPECT_EQ(contents.notes[0], c.note) << (c.value ? c.value : "(none)") << ' ' << version;
            EXPECT_EQ(contents.voiceNames, defaultNames);
        }
    }
}

TEST(KitMappingFile, VersionsTwoToFiveStoreNoteNames)
{
    for (const char* version : {"2.0", "3.1", "4.0", "5.0"})
    {
        const auto contents =
            readText(document(juce::String("version=\"") + version + "\"",
                              element("kit1_bd_note", "D#1") + element("kit1_bd_name", "KICK")));
        // D#1 reads as 39 under each version; the name follows only for 5.x.
        EXPECT_EQ(contents.notes[0], 39.0f) << version;
        // Names are read from version 5 on.
        EXPECT_EQ(contents.voiceNames[0], juce::String(version).startsWith("5.") ? "KICK" : "BD") << version;
    }
}

TEST(KitMappingFile, NoteNamesAndMissingNotes)
{
    const auto contents =
        readText(document("presetVersion=\"3.0\"", element("kit1_bd_note", "  d#1 ") + "<kit1_sn_note/>" +
                                                       element("kit1_sn_note", "G8")));
    // Spaces and lower case are accepted. A second sn element is skipped, hh without an element
    // has no note, and no channel element means no channel. Empty text and "X5" read as 0, while
    // "Db1" reads as 26.
    EXPECT_EQ(contents.notes[0], 39.0f);
    // Only the first element counts; without a value it reads as "C0".
    EXPECT_EQ(contents.notes[1], 24.0f);
    EXPECT_EQ(contents.notes[2], std::nullopt);
    EXPECT_EQ(contents.channel, std::nullopt);

    const auto unreadable = readText(document("presetVersion=\"3.0\"", element("kit1_bd_note", "") +
                                                                           element("kit1_sn_note", "Db1") +
                                                                           element("kit1_hh_note", "X5")));
    EXPECT_EQ(unreadable.notes, (Notes{0.0f, 26.0f, 0.0f}));
}

TEST(KitMappingFile, BareParameterElementsStandInForMissingKitElements)
{
    const auto contents =
        readText(document("presetVersion=\"3.0\"", element("bd_note", "C#1") + element("kit1_sn_note", "E1") +
                                                       element("sn_note", "F1") + element("HH_NOTE", "G1")));
    EXPECT_EQ(contents.notes, (Notes{37.0f, 40.0f, 43.0f}));
}

TEST(KitMappingFile, ElementNamesMatchIgnoringCaseAttributesExactly)
{
    const auto contents =
        readText(document("PRESETVERSION=\"3.0\" version=\"2.0\"",
                          element("KIT1_BD_NOTE", "E1") + "<kit1_sn_note Value=\"E1\"/>" +
                              element("midi_channel", "5") + element("KIT1_BD_NAME", "KICK")));
    EXPECT_EQ(contents.notes[0], 40.0f);
    EXPECT_EQ(contents.notes[1], 24.0f);
    EXPECT_EQ(contents.channel, 5);
    // "PRESETVERSION" is not "presetVersion": version 2 has no names.
    EXPECT_EQ(contents.voiceNames, defaultNames);
}

// The channel is the leading signed integer (12.9 gives 12), clamped to 1..16 and saturating
// instead of wrapping. 4294967297 is 2^32 + 1, which gives 16. An element without a value gives
// 10, and unparsable text gives 1.
TEST(KitMappingFile, ChannelsClampAndSaturate)
{
    const struct
    {
        const char* value; // nullptr: no value attribute
        int channel;
    } cases[] = {
        {"0", 1},
        {"1", 1},
        {"10", 10},
        {"16", 16},
        {"17", 16},
        {nullptr, 10},
        {"", 1},
        {"abc", 1},
        {"-3", 1},
        {"+5", 5},
        {" 7 rest", 7},
        {"12.9", 12},
        {"99999999999999999999", 16},
        {"4294967297", 16},
        {"-99999999999999999999", 1},
    };
    for (const auto& c : cases)
    {
        const juce::String channel =
            c.value == nullptr ? "<MIDI_Channel/>" : element("MIDI_Channel", c.value);
        EXPECT_EQ(readText(document("presetVersion=\"3.0\"", channel)).channel, c.channel)
            << (c.value ? c.value : "(none)");
    }
}

TEST(KitMappingFile, VoiceNamesAreCutToSixCharacters)
{
    // Names are cut to six characters, counted as characters, not bytes (the accented letter is
    // one). An empty value stays empty, and an hh name without a value keeps the default, with the
    // later hh element ignored.
    const auto contents = readText(
        document("presetVersion=\"3.0\"", element("kit1_bd_name", "KICK DRUM") + element("kit1_sn_name", "") +
                                              "<kit1_hh_name/>" + element("kit1_hh_name", "Second")));
    EXPECT_EQ(contents.voiceNames, (Names{"KICK D", "", "HH"}));

    const auto multibyte = readText(document(
        "presetVersion=\"3.0\"", element("kit1_bd_name", juce::String::fromUTF8("Caf\xc3\xa9 Kick"))));
    EXPECT_EQ(contents.voiceNames[0].length(), 6);
    EXPECT_EQ(multibyte.voiceNames[0], juce::String::fromUTF8("Caf\xc3\xa9 K"));
}

TEST(KitMappingFile, LegacyNamesOnlyWithoutCurrentNameElements)
{
    // ch0 and ch1 fill names only when no kit1 name element exists, so with kit1_sn_name present,
    // Kick is dropped. Version 5 uses them, cut to six; version 4 reads no names at all.
    const auto legacy = "<InstrumentNames ch0=\"Kick\" ch1=\"Snare Drum\"/>";

    const auto snOnly = readText(document("presetVersion=\"3.0\"", element("kit1_sn_name", "Clap") + legacy));
    EXPECT_EQ(snOnly.voiceNames, (Names{"BD", "Clap", "HH"}));

    const auto version5 = readText(document("version=\"5.0\"", legacy, "MidiMapping"));
    EXPECT_EQ(version5.voiceNames, (Names{"Kick", "Snare ", "HH"}));

    const auto version4 = readText(document("version=\"4.0\"", legacy, "MidiMapping"));
    EXPECT_EQ(version4.voiceNames, defaultNames);
}

TEST(KitMappingFile, AuthorAndDescription)
{
    const auto longText = juce::String::repeatedString("d", 1500);
    const auto contents =
        readText(document("presetVersion=\"3.0\" author=\"Me\"",
                          "<description>" + longText + "</description><Description>x</Description>"));
    EXPECT_EQ(contents.author, "Me");
    EXPECT_EQ(contents.description, longText.substring(0, 1000));

    const auto mixed = readText(document("presetVersion=\"3.0\"", "<Description>a<b>b</b>c</Description>"));
    EXPECT_EQ(mixed.description, "abc");
    EXPECT_EQ(mixed.author, "");
}

TEST(KitMappingFile, WriterProducesTheCurrentForm)
{
    KitMappingFile::Contents contents;
    contents.author = "Someone";
    contents.description = juce::String::repeatedString("e", 1500);
    contents.voiceNames = {"BD", "Clap", "hh"};
    contents.channel = 3;
    contents.notes = {36.0f, std::nullopt, 127.0f};

    const auto time = juce::Time(2024, 4, 1, 14, 3, 7, 123, true);
    // The writer gives three root attributes with presetVersion 3.0 first. Children come in order:
    // the description as text, names that differ from the defaults (BD left out, hh kept since
    // case counts), the channel, then notes as names (36 is C1, 127 is G8), with the missing sn
    // note left out.
    const auto root = KitMappingFile::write(contents, time);

    ASSERT_TRUE(root->hasTagName("KitMapping"));
    EXPECT_EQ(root->getNumAttributes(), 3);
    EXPECT_EQ(root->getAttributeName(0), "presetVersion");
    EXPECT_EQ(root->getStringAttribute("presetVersion"), "3.0");
    EXPECT_EQ(root->getStringAttribute("timestamp"), time.toISO8601(true));
    // juce::Time's constructor counts months from zero, so month argument 4 is written as the
    // fifth month.
    EXPECT_TRUE(root->getStringAttribute("timestamp").startsWith("2024-05-01T14:03:07.123"));
    EXPECT_EQ(root->getStringAttribute("author"), "Someone");

    juce::StringArray children;
    for (const auto* child : root->getChildIterator())
        children.add(child->getTagName() + "=" + child->getStringAttribute("value"));
    EXPECT_EQ(
        children.joinIntoString(" "),
        "Description= kit1_sn_name=Clap kit1_hh_name=hh MIDI_Channel=3 kit1_bd_note=C1 kit1_hh_note=G8");
    EXPECT_EQ(root->getChildByName("Description")->getAllSubText(), contents.description.substring(0, 1000));
}

TEST(KitMappingFile, WriterLeavesOutEmptyAndDefaultValues)
{
    KitMappingFile::Contents contents;
    // A channel of 0 is written clamped to 1, and an empty channel is written as 10; with no
    // author, names or notes, MIDI_Channel is the only child.
    contents.channel = 0;
    const auto root = KitMappingFile::write(contents, juce::Time::getCurrentTime());

    EXPECT_FALSE(root->hasAttribute("author"));
    EXPECT_EQ(root->getNumChildElements(), 1);
    EXPECT_EQ(root->getChildByName("MIDI_Channel")->getIntAttribute("value"), 1);

    contents.channel.reset();
    EXPECT_EQ(KitMappingFile::write(contents, {})->getChildByName("MIDI_Channel")->getIntAttribute("value"),
              10);
}

TEST(KitMappingFile, WrittenMappingsReadBack)
{
    KitMappingFile::Contents contents;
    // Markup characters, quotes and a newline must survive the round trip, and "BD" in the sn slot
    // differs from that slot's default, so it is written and read back.
    contents.author = "A & B <c>";
    contents.description = "Line one\nline \"two\"";
    contents.voiceNames = {"KICK", "BD", "Ride"};
    contents.channel = 16;
    contents.notes = {0.0f, 61.0f, 127.0f};

    const auto text = KitMappingFile::write(contents, juce::Time::getCurrentTime())->toString();
    const auto back = readText(text);
    EXPECT_EQ(back.author, contents.author);
    EXPECT_EQ(back.description, contents.description);
    EXPECT_EQ(back.voiceNames, contents.voiceNames);
    EXPECT_EQ(back.channel, contents.channel);
    EXPECT_EQ(back.notes, contents.notes);

    // Default names are written as nothing and come back as the defaults.
    KitMappingFile::Contents defaults;
    EXPECT_EQ(readText(KitMappingFile::write(defaults, {})->toString()).voiceNames, defaultNames);
}
