#pragma once

#include <cstdint>

namespace core::modules
{

// One note start or end as the note scheduler hands it to its sink.
struct NoteEvent
{
    enum Type : std::int32_t
    {
        NoteOn = 0,
        NoteOff = 1,
    };

    // Why the event happened; a sink may use it to tell a steal from a natural end.
    enum Reason : std::int32_t
    {
        Immediate = 0,            // note-on of a request without delay
        Scheduled = 1,            // note-on of a delayed start reached inside the block
        LengthElapsed = 2,        // note-off at the end of the note's length
        Late = 3,                 // due before the block began, or a purged held row
        RetriggerSameSource = 4,  // the same source starts the same note again
        RetriggerOtherSource = 5, // another source starts the same note (steal)
        Released = 6,             // an explicit release
    };

    Type type = NoteOn;
    Reason reason = Immediate;
    std::uint8_t kind = 0;
    std::int32_t voice = 0;
    std::int8_t note = 0;
    std::uint8_t velocity = 0; // 0 for a note-off
    std::int32_t sampleOffset = 0;
    std::int32_t source = 0;
    std::int32_t tag = 0;
    std::int64_t channel = 0; // 1-based MIDI channel
};

} // namespace core::modules
