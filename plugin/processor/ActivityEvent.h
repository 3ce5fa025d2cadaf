#pragma once

#include <cstdint>

// One engine decision reported from the audio thread to the editor's displays. A record
// starts with every field zero or false; its writer fills the fields of its kind.
struct ActivityEvent
{
    enum Kind : std::uint8_t
    {
        Note = 0,
        Blend = 1,
        PreGate = 2,
        PostProbability = 3,
        LinearDrumming = 4,
        Velocity = 5,
    };
    static constexpr std::uint8_t lastKind = Velocity;

    std::uint8_t kind = Note;
    std::int32_t voice = 0;
    double bpm = 0.0;

    // Note records.
    std::int32_t note = 0;
    std::uint8_t velocity = 0; // as queued or collected, before velocity shaping
    std::int32_t step = 0;     // the delivering grid walk's last step; 255 before its first
    double ppqPosition = 0.0;  // block start

    // Blend records.
    bool gridLevelHit = false;
    bool gridChaosHit = false;
    bool gridChosen = false;
    bool euclidPresent = false;
    bool euclidChosen = false;
    bool euclidStartStep = false;

    // Gate, linear-drumming and velocity records.
    bool passed = false;
    std::int32_t blockingVoice = 0; // linear drumming: -1 when the note passed
};
