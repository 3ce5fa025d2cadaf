/*
 * Scrolls a MIDI note from 0 to 127, with 36 as the default. It replaces the base drag and release
 * so that live mode commits each note as the drag reaches it, and it reports every held change
 * through onNoteChanged.
 */
#include "gui/widgets/ScrollableMidiNoteDisplay.h"

#include "core/bindings/midi/NoteNames.h"

ScrollableMidiNoteDisplay::ScrollableMidiNoteDisplay()
    : ScrollableValueDisplay(0.0, 127.0, 36.0)
{
}

void ScrollableMidiNoteDisplay::mouseDrag(const juce::MouseEvent& event)
{
    // Live mode halves the speed: at 0.025 units per pixel, a note takes 40 pixels of movement
    // instead of 20.
    const auto x = scroller.dragTo(event.getPosition().y, liveMode ? liveUnitsPerPixel : unitsPerPixel);
    const auto r = KineticScrollHelper::nearest(x);
    if (!liveMode)
    {
        displayValue = r;
        repaint();
        return;
    }
    // A commit happens only when the whole note changes, so each note is committed and auditioned
    // once per drag.
    if (int(r) == int(displayValue))
        return;
    displayValue = r;
    commit(r);
    if (onLiveNote)
        onLiveNote(int(displayValue));
}

void ScrollableMidiNoteDisplay::released()
{
    pressed = false;
    // In live mode every note is already committed and the scroller's drag is not ended, so no
    // fling follows the release.
    if (liveMode)
        return;
    commit(displayValue);
    scroller.endDrag();
}

void ScrollableMidiNoteDisplay::heldValueChanged()
{
    if (onNoteChanged)
        onNoteChanged(int(getHeldValue()));
}

void ScrollableMidiNoteDisplay::paint(juce::Graphics& g)
{
    // Uses pressed instead of dragging, because this class's mouseDrag never calls dragMoved and
    // so never sets dragging.
    const auto note = int(pressed ? displayValue : getHeldValue());
    // For example, at width 100 the number is right-aligned in 0 to 50 and the dash and name are
    // left-aligned in 50 to 100.
    const auto half = getWidth() / 2;
    g.setColour(getTextColour());
    g.setFont(font);
    g.drawText(juce::String(note), juce::Rectangle<int>(0, 0, juce::jmax(half, 0), getHeight()),
               juce::Justification::centredRight, true);
    g.drawText("-" + core::bindings::midi::midiNoteToName(note),
               juce::Rectangle<int>(half, 0, juce::jmax(half, 0), getHeight()),
               juce::Justification::centredLeft, true);
}
