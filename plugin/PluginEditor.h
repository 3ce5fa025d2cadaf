#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KorvelZQRMivoProcessor;

// The editor window: a themed surface that tells the processor it is open and remembers
// its size for the saved state.
class KorvelZQRMivoEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int defaultWidth = 1050;
    static constexpr int defaultHeight = 467;
    static constexpr int minWidth = 667;
    static constexpr int maxWidth = 2000;
    static constexpr int minHeight = 296;
    static constexpr int maxHeight = 889;

    explicit KorvelZQRMivoEditor(KorvelZQRMivoProcessor& processor);
    ~KorvelZQRMivoEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The stored size when both sides lie within the limits, else the default size.
    static juce::Point<int> initialSize(int storedWidth, int storedHeight);

private:
    KorvelZQRMivoProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvelZQRMivoEditor)
};
