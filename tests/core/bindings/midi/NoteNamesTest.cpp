/*
 * Tests the sharp-only name table and the two conversions between MIDI note numbers and names:
 * note 36 is C1, notes outside 0..127 name as C0, and the reader accepts the looser text of stored
 * files, clamping its result to 0..127.
 */
#include "core/bindings/midi/NoteNames.h"

#include <gtest/gtest.h>

#include <limits>

namespace midi = core::bindings::midi;

TEST(NoteNames, PitchClassesAreSharpsInPitchOrder)
{
    const char* const expected[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    ASSERT_EQ(midi::noteNames.size(), std::size(expected));
    for (std::size_t i = 0; i < midi::noteNames.size(); ++i)
        EXPECT_STREQ(midi::noteNames[i], expected[i]);
}

// Octave = note / 12 − 2, so 0 is C-2, 60 is C3 and 127 is G8; a note outside 0..127 gives "C0",
// the name of note 24.
TEST(NoteNames, NamesPutC1AtNote36)
{
    const struct
    {
        int note;
        const char* name;
    } cases[] = {
        {0, "C-2"},
        {11, "B-2"},
        {12, "C-1"},
        {23, "B-1"},
        {24, "C0"},
        {36, "C1"},
        {39, "D#1"},
        {42, "F#1"},
        {60, "C3"},
        {127, "G8"},
        {-1, "C0"},
        {128, "C0"},
        {std::numeric_limits<int>::min(), "C0"},
        {std::numeric_limits<int>::max(), "C0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(midi::midiNoteToName(c.note), c.name) << c.note;
}

TEST(NoteNames, EveryNameReadsBackAsItsNote)
{
    for (int note = 0; note <= 127; ++note)
        EXPECT_EQ(midi::noteNameToMidiNote(midi::midiNoteToName(note)), note) << note;
}

// A missing octave counts as 0 ("B" → 35), and results outside range are clamped: "G9" would be
// 139 and reads as 127, "C-3" would be −12 and reads as 0.
TEST(NoteNames, ReaderFollowsTheStoredFilesRules)
{
    const struct
    {
        const char* text;
        int note;
    } cases[] = {
        {"D#1", 39},
        {"d#1", 39},
        {"  D#1\t", 39},
        // Flats are not understood: "D", then an octave that does not read, counts as 0.
        {"Db1", 26},
        {"B", 35},
        {"C", 24},
        {"G9", 127},
        {"X5", 0},
        {"", 0},
        {"   ", 0},
        {"C-2", 0},
        {"C-3", 0},
        {"C- 1", 12},
        {"C--1", 36},
        {"C+1", 36},
        {"C 1", 36},
        {"A#-1", 22},
        // Octaves far out of range saturate instead of wrapping into range.
        {"C99999999999999999999", 127},
        {"C-99999999999999999999", 0},
        {"C--2147483648", 127},
        {"C4294967299", 127},
    };
    for (const auto& c : cases)
        EXPECT_EQ(midi::noteNameToMidiNote(c.text), c.note) << '"' << c.text << '"';
}
