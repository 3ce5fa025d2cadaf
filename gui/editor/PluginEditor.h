#pragma once

#include "plugin/processor/ActivityEvent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class KorvelZQRMivoProcessor;

// The editor window: a themed surface that tells the processor it is open, drains the
// engine's activity feed and remembers its size for the saved state.
class KorvelZQRMivoEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    static constexpr int defaultWidth = 1050;
    static constexpr int defaultHeight = 467;
    static constexpr int minWidth = 667;
    static constexpr int maxWidth = 2000;
    static constexpr int minHeight = 296;
    static constexpr int maxHeight = 889;
    static constexpr int activityTimerMs = 16;

    explicit KorvelZQRMivoEditor(KorvelZQRMivoProcessor& processor);
    ~KorvelZQRMivoEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The stored size when both sides lie within the limits, else the default size.
    static juce::Point<int> initialSize(int storedWidth, int storedHeight);

    // Records the displays may show: known kinds only, and Note records of voices 0..2.
    static bool isDisplayableActivity(const ActivityEvent& event) noexcept;

    // Applies one record of the activity feed to the displays.
    void dispatchActivity(const ActivityEvent& event);

    // Every 16 ms: hands every ready activity record to dispatchActivity.
    void timerCallback() override;

private:
    KorvelZQRMivoProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvelZQRMivoEditor)
};
