/*
 * Sizes the editor from the size the processor last stored, tells the processor the editor is
 * open, and polls the processor's activity feed on a 16 ms timer. The constructor clears stale
 * records before it sets the open flag and starts the timer. resized writes each new size back
 * into the processor, so the next editor opens at that size. The destructor undoes the open flag,
 * the timer and the three processor callbacks.
 */
#include "gui/editor/PluginEditor.h"

#include "core/bindings/parameters/ParameterIds.h"
#include "plugin/processor/PluginProcessor.h"

KorvelZQRMivoEditor::KorvelZQRMivoEditor(KorvelZQRMivoProcessor& p)
    : juce::AudioProcessorEditor(p)
    , processor(p)
{
    // An out-of-range stored size falls back to the default as a whole. For example, 3000 x 500
    // gives 1050 x 467, because 3000 is above maxWidth.
    const auto size = initialSize(processor.editorWidth.load(), processor.editorHeight.load());
    setResizable(true, true);
    setResizeLimits(minWidth, minHeight, maxWidth, maxHeight);
    setSize(size.x, size.y);

    // Records left from an earlier editor describe moments nobody saw; start afresh.
    processor.discardWaitingActivity();
    processor.editorOpen.store(true);
    startTimer(activityTimerMs);
}

KorvelZQRMivoEditor::~KorvelZQRMivoEditor()
{
    // The three callbacks are cleared so that none still points at this editor once it is gone.
    processor.editorOpen.store(false);
    stopTimer();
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

bool KorvelZQRMivoEditor::isDisplayableActivity(const ActivityEvent& event) noexcept
{
    // Kinds past lastKind are unknown and dropped. A Note whose voice is NUM_VOICES or more is
    // dropped too, and other kinds pass whatever their voice field holds.
    if (event.kind > ActivityEvent::lastKind)
        return false;
    return !(event.kind == ActivityEvent::Note && event.voice >= NUM_VOICES);
}

void KorvelZQRMivoEditor::dispatchActivity(const ActivityEvent& event)
{
    if (!isDisplayableActivity(event))
        return;
    // No display shows activity yet; the LEDs, dots and linear-drumming matrix will take
    // the record from here.
}

void KorvelZQRMivoEditor::timerCallback()
{
    // Runs on the message thread and hands each record read from the feed to dispatchActivity.
    processor.readActivityEvents([this](const ActivityEvent& event) { dispatchActivity(event); });
}

void KorvelZQRMivoEditor::paint(juce::Graphics& g)
{
    g.fillAll(processor.colorScheme.background);
}

void KorvelZQRMivoEditor::resized()
{
    // Each resize updates the stored size, so the saved state and the next editor both see the
    // latest window size.
    processor.editorWidth.store(getWidth());
    processor.editorHeight.store(getHeight());
}
