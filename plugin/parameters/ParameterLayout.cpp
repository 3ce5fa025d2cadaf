#include "plugin/PluginProcessor.h"

#include "core/modules/timing/ClockRatioLadder.h"

namespace
{

// Adds parameters in layout order; each one's version hint is its position, from 1.
class LayoutBuilder
{
public:
    void addInt(const juce::String& id, const juce::String& name, int min, int max, int defaultValue)
    {
        layout.add(std::make_unique<juce::AudioParameterInt>(nextId(id), name, min, max, defaultValue));
    }

    void addFloat(const juce::String& id, const juce::String& name, float start, float end, float interval,
                  float defaultValue)
    {
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            nextId(id), name, juce::NormalisableRange<float>(start, end, interval), defaultValue));
    }

    void addChoice(const juce::String& id, const juce::String& name, const juce::StringArray& labels,
                   int defaultIndex)
    {
        layout.add(std::make_unique<juce::AudioParameterChoice>(nextId(id), name, labels, defaultIndex));
    }

    template <typename AddOne>
    void perVoice(AddOne&& addOne)
    {
        for (int v = 0; v < NUM_VOICES; ++v)
            addOne(juce::String(CHANNEL_NAMES[static_cast<std::size_t>(v)]),
                   juce::String(CHANNEL_DISPLAY_NAMES[static_cast<std::size_t>(v)]), v);
    }

    int nextVersionHint() const { return versionHint + 1; }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

private:
    juce::ParameterID nextId(const juce::String& id) { return {id, ++versionHint}; }

    int versionHint = 0;
};

struct BenderSlider
{
    juce::String id;
    juce::String name;
    int versionHint;
};

juce::StringArray clockRatioLabels()
{
    juce::StringArray labels;
    for (int i = 0; i < core::modules::timing::ClockRatioLadder::size; ++i)
        labels.add(core::modules::timing::displayLabel(i));
    return labels;
}

} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout KorvelZQRMivoProcessor::createParameterLayout()
{
    LayoutBuilder b;

    b.addInt("topographic_x", "Map X", 0, 255, 45);
    b.addInt("topographic_y", "Map Y", 0, 255, 220);
    b.perVoice(
        [&](auto, auto display, int v)
        { b.addInt(DENSITY_PARAM_IDS[static_cast<std::size_t>(v)], display + " Density", 0, 255, 0); });
    b.perVoice([&](auto id, auto display, int) { b.addInt(id + "_chaos", display + " Chaos", 0, 127, 0); });
    b.perVoice([&](auto id, auto display, int)
               { b.addFloat(id + "_engine_probability", display + " Blend", 0.0f, 1.0f, 0.01f, 0.0f); });
    b.perVoice([&](auto id, auto display, int)
               { b.addInt(id + "_euclidean_steps", display + " Steps", 2, 32, 16); });
    b.perVoice([&](auto id, auto display, int)
               { b.addInt(id + "_euclidean_pulses", display + " Pulses", 0, 32, 4); });
    b.perVoice([&](auto id, auto display, int)
               { b.addInt(id + "_euclidean_start", display + " Start On", 1, 32, 1); });
    b.perVoice([&](auto id, auto display, int)
               { b.addFloat(id + "_swing", display + " Swing", -99.0f, 99.0f, 0.1f, 0.0f); });
    b.perVoice([&](auto id, auto display, int)
               { b.addFloat(id + "_shift", display + " Shift", 0.0f, 126.0f, 0.1f, 63.0f); });
    b.perVoice([&](auto id, auto display, int)
               { b.addFloat(id + "_humanize", display + " Humanize", 0.0f, 127.0f, 0.1f, 0.0f); });

    const auto ratioLabels = clockRatioLabels();
    b.perVoice(
        [&](auto id, auto display, int)
        {
            b.addChoice(id + "_clock_ratio", display + " Clock Ratio", ratioLabels,
                        core::modules::timing::ClockRatioLadder::unityIndex);
        });
    b.perVoice(
        [&](auto id, auto display, int)
        { b.addFloat(id + "_probability_pre", display + " Probability Pre", 0.0f, 100.0f, 1.0f, 100.0f); });
    b.perVoice(
        [&](auto, auto display, int v)
        {
            b.addChoice(LINEAR_PRIORITY_PARAM_IDS[static_cast<std::size_t>(v)], display + " Linear Drumming",
                        {"Priority 1", "Priority 2", "Priority 3"}, 0);
        });
    b.perVoice(
        [&](auto id, auto display, int)
        { b.addFloat(id + "_probability_post", display + " Probability Post", 0.0f, 100.0f, 1.0f, 100.0f); });
    b.perVoice([&](auto id, auto display, int)
               { b.addInt(id + "_vel_value", display + " Velocity", 0, 127, 120); });
    b.perVoice(
        [&](auto id, auto display, int)
        { b.addFloat(id + "_vel_randomize", display + " Velocity Random", 0.0f, 100.0f, 0.01f, 0.0f); });

    const BenderSlider benderSliders[] = {
        {VELOCITY_BENDER_SLIDER_IDS[0], "Bender 1n", 48}, {VELOCITY_BENDER_SLIDER_IDS[1], "Bender 2n", 49},
        {VELOCITY_BENDER_SLIDER_IDS[2], "Bender 4n", 50}, {VELOCITY_BENDER_SLIDER_IDS[3], "Bender 4nt", 51},
        {VELOCITY_BENDER_SLIDER_IDS[4], "Bender 8n", 52},
    };
    for (const auto& slider : benderSliders)
    {
        jassert(slider.versionHint == b.nextVersionHint());
        b.addFloat(slider.id, slider.name, -1.0f, 1.0f, 0.01f, 0.0f);
    }

    b.perVoice(
        [&](auto id, auto display, int v)
        {
            b.addInt(id + "_note", display + " MIDI Note", 0, 127,
                     DEFAULT_VOICE_NOTES[static_cast<std::size_t>(v)]);
        });

    b.addChoice("note_duration", "Note Length", {"4n", "8n", "16n", "32n", "64n"}, 2);
    b.addChoice("linear_grid", "Linear Grid", {"64n", "32n", "16n", "8n", "4n", "MIN"}, 2);

    return std::move(b.layout);
}
