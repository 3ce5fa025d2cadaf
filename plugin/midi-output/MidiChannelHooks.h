#pragma once

#include "core/bindings/parameters/ParameterIds.h"
#include "managers/kits/MidiMappingManager.h"

#include <array>
#include <atomic>

// The voices' 0-based MIDI output channel indices, kick first.
using VoiceChannelIndices = std::array<std::atomic<int>*, NUM_VOICES>;

// Lets kit mappings set and read the output channel: the setter clamps a channel to 1..16
// and stores its index into all three voices, the getter returns the kick's channel. The
// hooks keep the pointers: they must be valid whenever the manager calls a hook.
void installMidiChannelHooks(MidiMappingManager& manager, VoiceChannelIndices voiceChannelIndices);
