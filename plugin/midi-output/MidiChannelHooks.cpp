/*
 * Installs two lambdas on the mapping manager that convert between 1-based channels and the
 * 0-based indices the voices store.
 */
#include "plugin/midi-output/MidiChannelHooks.h"

#include "managers/kits/KitMappingFile.h"

void installMidiChannelHooks(MidiMappingManager& manager, VoiceChannelIndices indices)
{
    manager.midiChannelSetter = [indices](int channel)
    {
        // A channel outside the mapping file's range is clamped first, so channel 0 becomes the
        // lowest channel and stores index 0.
        const int index =
            juce::jlimit(KitMappingFile::lowestChannel, KitMappingFile::highestChannel, channel) -
            KitMappingFile::lowestChannel;
        for (auto* voiceIndex : indices)
            voiceIndex->store(index);
    };
    manager.midiChannelGetter = [indices] { return indices[0]->load() + KitMappingFile::lowestChannel; };
}
