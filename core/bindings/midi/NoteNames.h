#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace core::bindings::midi
{

// Pitch-class names in pitch order. Only sharps are written and understood.
inline constexpr std::array<const char*, 12> noteNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                       "F#", "G",  "G#", "A",  "A#", "B"};

// A MIDI note's name with C1 = 36: middle C (60) is "C3", note 0 is "C-2", 127 is "G8".
// A number outside 0..127 gives "C0".
juce::String midiNoteToName(int note);

// Reads a note name back ("D#1", " d#1 ", "C-2"): case and surrounding white space do not
// matter, the octave is read like C's atoi after the pitch class, and the note is clamped
// to 0..127. Text with no known pitch class, or empty text, gives 0. Every name that
// midiNoteToName gives for 0..127 reads back as that note.
int noteNameToMidiNote(const juce::String& name);

} // namespace core::bindings::midi
