#include "core/bindings/midi/NoteNames.h"

#include "core/bindings/filesystem/NumberParsing.h"

#include <cstdint>

namespace core::bindings::midi
{
namespace
{
constexpr int notesPerOctave = 12;
// Octave numbers start two below MIDI's own count, so that C1 is note 36.
constexpr int octaveOffset = 2;

struct PitchPrefix
{
    const char* text;
    int baseNote; // the note of this pitch class in octave 0
};

// Two-character names first, so that "A#" is not read as "A" followed by "#".
constexpr PitchPrefix pitchPrefixes[] = {
    {"B", 35}, {"A#", 34}, {"A", 33},  {"G#", 32}, {"G", 31},  {"F#", 30},
    {"F", 29}, {"E", 28},  {"D#", 27}, {"D", 26},  {"C#", 25}, {"C", 24},
};
} // namespace

juce::String midiNoteToName(int note)
{
    if (note < 0 || note > 127)
        return "C0";
    return juce::String(noteNames[static_cast<std::size_t>(note % notesPerOctave)]) +
           juce::String(note / notesPerOctave - octaveOffset);
}

int noteNameToMidiNote(const juce::String& name)
{
    if (name.isEmpty())
        return 0;

    const auto text = name.trim().toUpperCase();
    for (const auto& prefix : pitchPrefixes)
    {
        if (!text.startsWith(prefix.text))
            continue;

        const auto rest = text.substring(juce::String(prefix.text).length());
        // A leading "-" negates whatever atoi reads after it, so "--1" is octave 1.
        const std::int64_t octave =
            rest.startsWithChar('-')
                ? -static_cast<std::int64_t>(filesystem::parseIntLikeAtoi(rest.substring(1)))
                : filesystem::parseIntLikeAtoi(rest);
        const auto note = prefix.baseNote + notesPerOctave * octave;
        return static_cast<int>(juce::jlimit<std::int64_t>(0, 127, note));
    }
    return 0;
}

} // namespace core::bindings::midi
