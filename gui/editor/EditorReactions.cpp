/*
 * Keeps each voice's Euclidean pulses and start displays within the range set by its steps
 * display, and relabels the voice names when instrument names change. sliderValueChanged finds
 * which voice's steps slider moved and hands that voice to updateDependentRanges. That method
 * clamps pulses to 0..steps and start to 1..steps, writing any corrected value through a gestured
 * slider change before it narrows each range. instrumentNamesChanged may be called from any
 * thread. It posts the relabelling of both voice-name rows to the message thread.
 */
#include "gui/editor/KorvelZQRMivoEditor.h"
#include "plugin/processor/PluginProcessor.h"

namespace
{
// Writes a value the program itself decided inside a change gesture, so a host records it
// like any edit.
void setInReactionGesture(juce::AudioProcessorValueTreeState& state, ScrollableNumberDisplay& display,
                          const juce::String& parameterId, double value)
{
    // If the id matches no parameter, the slider is still set, just without a gesture around the
    // change.
    auto* parameter = state.getParameter(parameterId);
    if (parameter != nullptr)
        parameter->beginChangeGesture();
    // A synchronous notification makes the slider's listeners run before endChangeGesture closes
    // the gesture.
    display.valueSlider.setValue(value, juce::sendNotificationSync);
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

juce::String reactionVoiceParameterId(int voice, const char* suffix)
{
    // The id is the voice's channel name, an underscore, then the suffix, for example the name
    // followed by "_euclidean_pulses".
    return juce::String(CHANNEL_NAMES[std::size_t(voice)]) + "_" + suffix;
}
} // namespace

void KorvelZQRMivoEditor::sliderValueChanged(juce::Slider* slider)
{
    // Every voice's steps slider is compared by address. Only a match recomputes that voice's
    // ranges, and any other slider is ignored.
    for (int v = 0; v < NUM_VOICES; ++v)
        if (stepsDisplays[std::size_t(v)] != nullptr && slider == &stepsDisplays[std::size_t(v)]->valueSlider)
            updateDependentRanges(v);
}

void KorvelZQRMivoEditor::updateDependentRanges(int voice)
{
    if (voice < 0 || voice >= NUM_VOICES)
        return;
    const auto i = std::size_t(voice);
    auto* steps = stepsDisplays[i].get();
    auto* pulses = pulsesDisplays[i].get();
    auto* start = startDisplays[i].get();
    if (steps == nullptr || pulses == nullptr || start == nullptr)
        return;

    // The steps value is truncated to an int, and that count becomes the upper bound for both
    // dependent displays.
    const int stepCount = static_cast<int>(steps->valueSlider.getValue());

    // The value is written while the old, wider range still allows it, and only then is the range
    // narrowed. Example: with 8 steps and 11 pulses, pulses becomes 8 and its range becomes 0 to
    // 8.
    if (pulses->valueSlider.getValue() > stepCount)
        setInReactionGesture(processor.apvts, *pulses, reactionVoiceParameterId(voice, "euclidean_pulses"),
                             stepCount);
    pulses->setRange(0.0, stepCount);

    const double currentStart = start->valueSlider.getValue();
    // Example with 8 steps: a start of 0.5 becomes 1, a start of 12 becomes 8, and a start of 5
    // stays at 5.
    const double newStart = currentStart < 1.0 ? 1.0 : juce::jmin(double(stepCount), currentStart);
    // A value is written, and a gesture recorded, only when the clamp changed it.
    if (newStart != currentStart)
        setInReactionGesture(processor.apvts, *start, reactionVoiceParameterId(voice, "euclidean_start"),
                             newStart);
    start->setRange(1.0, stepCount);
}

// May run on any thread: only posts the relabelling to the message thread.
void KorvelZQRMivoEditor::instrumentNamesChanged()
{
    juce::MessageManager::callAsync(
        [safe = selfForOtherThreads]
        {
            auto* editor = safe.getComponent();
            if (editor == nullptr || editor->processor.midiMappingManager == nullptr)
                return;
            // Each voice's name goes to both its upper and lower label. dontSendNotification keeps
            // the label's listeners quiet.
            for (int v = 0; v < NUM_VOICES; ++v)
            {
                const auto name = editor->processor.midiMappingManager->getInstrumentName(v);
                for (auto* labels : {&editor->voiceNameLabels, &editor->lowerVoiceNameLabels})
                    if (auto& label = (*labels)[std::size_t(v)]; label != nullptr)
                        label->setText(name, juce::dontSendNotification);
            }
        });
}
