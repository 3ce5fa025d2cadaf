#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the content managers ask of the processor that owns them, and all they may ask: the
// processor implements it, and no manager needs to know the processor's class.
class ProcessorAccess
{
public:
    virtual ~ProcessorAccess() = default;

    // The parameters, in layout order.
    virtual const juce::Array<juce::AudioProcessorParameter*>& getParameterList() const = 0;

    virtual bool isStandalone() const = 0;

    // Any thread. Setting either one also makes the next block hand it to the engine.
    virtual float getInternalTempo() const = 0;
    virtual void setInternalTempo(float bpm) = 0;
    virtual int getChaosMode() const = 0;
    virtual void setChaosMode(int mode) = 0;

    // Any thread: the next block first ends every sounding and waiting note.
    virtual void requestFlush() = 0;

    // Standalone only: records the current preset in the program's own settings file.
    virtual void saveLastPresetToStandaloneProperties() = 0;
};
