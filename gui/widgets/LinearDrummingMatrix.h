#pragma once

#include "gui/widgets/PriorityLEDButton.h"
#include "gui/widgets/PriorityMatrixOverlay.h"
#include "managers/kits/MidiMappingManager.h"
#include "managers/themes/ColorScheme.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The three linear-drumming priorities as a 3 x 3 grid of LEDs: a row per voice (kick,
// snare, hi-hat), a column per level. It writes the "linear_priority_*" parameters and then
// calls onPrioritiesWritten (the owner raises the processor's linearDirty flag there), and
// flashes the LEDs for notes that pass or are blocked.
class LinearDrummingMatrix : public juce::Component, public MidiMappingManager::InstrumentNameListener
{
public:
    using PriorityMatrixOverlay = ::PriorityMatrixOverlay;

    static constexpr int voices = 3;
    static constexpr int levels = 3;

    // nameSource, when given, must outlive the matrix.
    LinearDrummingMatrix(juce::AudioProcessorValueTreeState& state, const ColorScheme& scheme,
                         std::function<void()> onPrioritiesWritten, MidiMappingManager* nameSource = nullptr);
    ~LinearDrummingMatrix() override;

    // Levels from the parameters; cheap enough for every editor tick.
    void updateFromParameters();
    void updateDisplayStates();
    // Writes all three parameters, each in its own gesture, then reports the write.
    void updateParameterFromMatrix();

    void triggerPass(int voice, double bpm);
    void triggerBlock(int voice, int blockingVoice, double bpm);

    // Each row's LEDs take the scheme's voice colour.
    void setVoiceColours(const ColorScheme& scheme);

    // A priority parameter's normalised value as a level: int(v * 2 + 0.5), truncating, so
    // 0.74 is level 1 and 0.75 level 2.
    static int levelFromNormalised(float normalised);

    int getLevel(int voice) const { return level[std::size_t(voice)]; }
    PriorityLEDButton& getLed(int voice, int column)
    {
        return *leds[std::size_t(voice)][std::size_t(column)];
    }
    PriorityMatrixOverlay& getOverlay() noexcept { return overlay; }

    void paint(juce::Graphics&) override {}
    void resized() override;
    void instrumentNamesChanged() override {}

private:
    void setLevel(int row, int column);
    void setAllLevels(int column);

    juce::AudioProcessorValueTreeState& state;
    std::function<void()> onPrioritiesWritten;
    MidiMappingManager* nameSource;
    std::array<juce::RangedAudioParameter*, voices> parameters{};
    std::array<std::array<std::unique_ptr<PriorityLEDButton>, levels>, voices> leds;
    std::array<int, voices> level{};
    PriorityMatrixOverlay overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LinearDrummingMatrix)
};
