/*
 * Declares a test listener that tallies begin and end gesture notifications per parameter index
 * and answers either by parameter id or as totals.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace mivo::gui_test
{

// Counts begin and end of change gestures per parameter index.
class GestureCounter : public juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter(juce::AudioProcessor& processor);
    ~GestureCounter() override;

    int begins(const juce::String& parameterId) const;
    int ends(const juce::String& parameterId) const;
    int totalBegins() const;
    int totalEnds() const;

    // Value changes are ignored; only gestures are counted.
    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

private:
    // Held by reference, because the destructor unsubscribes through it.
    juce::AudioProcessor& processor;
    std::map<int, int> beginCounts;
    std::map<int, int> endCounts;
};

} // namespace mivo::gui_test
