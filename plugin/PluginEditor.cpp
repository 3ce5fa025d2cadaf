/*
 * Sizes the editor from the size the processor remembered. The constructor and destructor keep the
 * processor's editorOpen flag up for as long as the window exists. resized keeps editorWidth and
 * editorHeight current, so the next editor reopens at the same size.
 */
#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"

KorvelZQRMivoEditor::KorvelZQRMivoEditor(KorvelZQRMivoProcessor& p)
    : juce::AudioProcessorEditor(p)
    , processor(p)
{
    // Both sizes start at 0, so a processor with no stored size gets the default 1050 × 467.
    const auto size = initialSize(processor.editorWidth.load(), processor.editorHeight.load());
    setResizable(true, true);
    setResizeLimits(minWidth, minHeight, maxWidth, maxHeight);
    setSize(size.x, size.y);

    processor.editorOpen.store(true);
}

KorvelZQRMivoEditor::~KorvelZQRMivoEditor()
{
    processor.editorOpen.store(false);
    // Clears the callbacks, so the processor holds nothing that calls into this destroyed editor.
    processor.onBeatMonitorChanged = nullptr;
    processor.onThemeChanged = nullptr;
    processor.onStateRestored = nullptr;
}

juce::Point<int> KorvelZQRMivoEditor::initialSize(int storedWidth, int storedHeight)
{
    const bool widthOk = storedWidth >= minWidth && storedWidth <= maxWidth;
    const bool heightOk = storedHeight >= minHeight && storedHeight <= maxHeight;
    if (widthOk && heightOk)
        return {storedWidth, storedHeight};
    return {defaultWidth, defaultHeight};
}

void KorvelZQRMivoEditor::paint(juce::Graphics& g)
{
    g.fillAll(processor.colorScheme.background);
}

void KorvelZQRMivoEditor::resized()
{
    processor.editorWidth.store(getWidth());
    processor.editorHeight.store(getHeight());
}
