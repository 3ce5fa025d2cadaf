/*
 * Converts kit-mapping XML to and from Contents: the MIDI channel, an optional note and a name per
 * voice, the author and a description. read accepts either root tag, ignoring case, and uses
 * formOf to pick how notes are stored (as fractions of 127 or as note names) and whether voice
 * names are read. Elements that are absent leave their fields empty or at their defaults. write
 * always produces the current form, marked by presetVersion, with notes stored as names, so a file
 * it writes reads back through the note-name path.
 */
#include "managers/KitMappingFile.h"

#include "core/bindings/filesystem/NumberParsing.h"
#include "core/bindings/midi/NoteNames.h"
#include "managers/MidiMappingManager.h"
#include "managers/PresetFile.h"
#include "managers/XmlLookup.h"

namespace KitMappingFile
{
namespace
{
namespace fsb = core::bindings::filesystem;

constexpr const char* channelElement = "MIDI_Channel";
constexpr const char* descriptionElement = "Description";
constexpr const char* legacyNamesElement = "InstrumentNames";
constexpr const char* valueAttribute = "value";
// A note element without a value, in the forms that store note names.
constexpr const char* missingNoteName = "C0";
constexpr float highestNote = 127.0f;

struct Form
{
    bool noteNames = false;
    bool voiceNames = false;
};

// A presetVersion attribute marks the current form. Without one, the version decides: "1.x" (also
// the default when the attribute is missing) stores fractions and no names, 2 to 4 store note
// names only, 5 stores both, and any other value gives neither.
Form formOf(const juce::XmlElement& root)
{
    if (root.getStringAttribute("presetVersion").isNotEmpty())
        return {true, true};

    const auto version = root.getStringAttribute("version", "1.0");
    const bool noteNames = version.startsWith("2.") || version.startsWith("3.") || version.startsWith("4.") ||
                           version.startsWith("5.");
    return {noteNames, version.startsWith("5.")};
}

std::optional<int> readChannel(const juce::XmlElement& root)
{
    const auto* element = findChildIgnoringCase(root, channelElement);
    if (element == nullptr)
        return std::nullopt;
    // An element with no value attribute gives defaultChannel. Every result is clamped to
    // lowestChannel..highestChannel.
    const int channel = element->hasAttribute(valueAttribute)
                            ? fsb::parseIntLikeAtoi(element->getStringAttribute(valueAttribute))
                            : defaultChannel;
    return juce::jlimit(lowestChannel, highestChannel, channel);
}

// Version-1 files stored a note as its fraction of 0..127, read as a preset's values are:
// the number at the start of the text, so "0.5abc" is 0.5. No number, or a non-finite one,
// counts as missing, which is note 0.
float readFractionNote(const juce::XmlElement& element)
{
    if (!element.hasAttribute(valueAttribute))
        return 0.0f;
    const auto fraction = presetfile::readLeadingNumber(element.getStringAttribute(valueAttribute));
    if (!fraction)
        return 0.0f;
    // Example: 0.5 gives 63.5, kept unrounded here (write rounds it). 2.0 is clamped to 127 and a
    // negative fraction to 0.
    return static_cast<float>(juce::jlimit(0.0, static_cast<double>(highestNote), *fraction * highestNote));
}

std::optional<float> readNote(const juce::XmlElement& root, int voice, bool noteNames)
{
    const auto& parameterId = MidiMappingManager::MIDI_NOTE_PARAMS[voice];
    // The kit1_-prefixed element is looked for first; the bare parameter-ID element is used only
    // when it is absent.
    const auto* element = findChildIgnoringCase(root, voiceNoteElement(voice));
    if (element == nullptr)
        element = findChildIgnoringCase(root, parameterId);
    if (element == nullptr)
        return std::nullopt;

    if (!noteNames)
        return readFractionNote(*element);
    // In the note-name forms a missing value attribute reads as "C0" and then goes through the
    // same conversion as any other name.
    return static_cast<float>(core::bindings::midi::noteNameToMidiNote(
        element->getStringAttribute(valueAttribute, missingNoteName)));
}

std::array<juce::String, NUM_VOICES> readVoiceNames(const juce::XmlElement& root)
{
    std::array<juce::String, NUM_VOICES> names;
    std::array<const juce::XmlElement*, NUM_VOICES> elements{};
    bool anyElement = false;
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        elements[static_cast<std::size_t>(v)] = findChildIgnoringCase(root, voiceNameElement(v));
        anyElement = anyElement || elements[static_cast<std::size_t>(v)] != nullptr;
    }

    // The legacy element is consulted only when no per-voice name element exists at all, so a file
    // with one per-voice name gives defaults, not legacy names, for the other voices.
    const auto* legacy = anyElement ? nullptr : findChildIgnoringCase(root, legacyNamesElement);
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto index = static_cast<std::size_t>(v);
        const juce::String fallback = defaultVoiceNames[index];
        if (elements[index] != nullptr)
            names[index] = elements[index]->getStringAttribute(valueAttribute, fallback);
        else if (legacy != nullptr)
            names[index] = legacy->getStringAttribute("ch" + juce::String(v), fallback);
        else
            names[index] = fallback;
        // Names from every source, the defaults included, are cut to maxVoiceNameLength.
        names[index] = names[index].substring(0, maxVoiceNameLength);
    }
    return names;
}
} // namespace

juce::String voiceNameElement(int voice)
{
    return "kit1_" + juce::String(CHANNEL_NAMES[static_cast<std::size_t>(voice)]) + "_name";
}

juce::String voiceNoteElement(int voice)
{
    return "kit1_" + MidiMappingManager::MIDI_NOTE_PARAMS[voice];
}

std::optional<Contents> read(const juce::XmlElement& root)
{
    // A root with another tag is refused as a whole, not read as an empty mapping.
    if (!hasTagIgnoringCase(root, rootTag) && !hasTagIgnoringCase(root, legacyRootTag))
        return std::nullopt;

    const auto form = formOf(root);
    Contents contents;
    contents.channel = readChannel(root);
    for (int v = 0; v < NUM_VOICES; ++v)
        contents.notes[static_cast<std::size_t>(v)] = readNote(root, v, form.noteNames);
    // In forms without names, voiceNames keeps whatever Contents starts with.
    if (form.voiceNames)
        contents.voiceNames = readVoiceNames(root);

    contents.author = root.getStringAttribute("author");
    if (const auto* description = findChildIgnoringCase(root, descriptionElement))
        contents.description = description->getAllSubText().substring(0, maxDescriptionLength);
    return contents;
}

std::unique_ptr<juce::XmlElement> write(const Contents& contents, juce::Time savedAt)
{
    auto root = std::make_unique<juce::XmlElement>(rootTag);
    // presetVersion makes formOf treat the written file as current, with note names and voice
    // names.
    root->setAttribute("presetVersion", currentFormVersion);
    root->setAttribute("timestamp", savedAt.toISO8601(true));
    if (contents.author.isNotEmpty())
        root->setAttribute("author", contents.author);

    if (contents.description.isNotEmpty())
        root->createNewChildElement(descriptionElement)
            ->addTextElement(contents.description.substring(0, maxDescriptionLength));

    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto& name = contents.voiceNames[static_cast<std::size_t>(v)];
        // Names equal to the default are left out; readVoiceNames fills those defaults back in on
        // reading.
        if (name != defaultVoiceNames[static_cast<std::size_t>(v)])
            root->createNewChildElement(voiceNameElement(v))->setAttribute(valueAttribute, name);
    }

    // A channel element is always written, using defaultChannel when the contents have none,
    // clamped the same way readChannel clamps.
    root->createNewChildElement(channelElement)
        ->setAttribute(valueAttribute, juce::jlimit(lowestChannel, highestChannel,
                                                    contents.channel.value_or(defaultChannel)));

    // Notes are rounded to the nearest integer before naming, and a voice with no note gets no
    // element, so reading gives it nullopt again.
    for (int v = 0; v < NUM_VOICES; ++v)
        if (const auto& note = contents.notes[static_cast<std::size_t>(v)])
            root->createNewChildElement(voiceNoteElement(v))
                ->setAttribute(valueAttribute, core::bindings::midi::midiNoteToName(juce::roundToInt(*note)));

    return root;
}

} // namespace KitMappingFile
