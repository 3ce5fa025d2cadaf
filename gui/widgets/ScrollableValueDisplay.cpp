/*
 * Keeps the value in the hidden valueSlider. commit sets the slider synchronously inside the
 * parameter's change gesture, and the slider's change notice repaints and calls heldValueChanged
 * for subclasses. A press seeds displayValue and the scroller from the held value, a drag moves
 * only displayValue, and the release commits it and ends the scroller's drag, whose later values
 * are committed through scroller.onValueChanged. A double-click and the wheel stop any scroll and
 * commit directly.
 */
#include "gui/widgets/ScrollableValueDisplay.h"

#include "gui/look/SchemeColourId.h"

ScrollableValueDisplay::ScrollableValueDisplay(double minimum, double maximum, double initialDefault)
    : defaultValue(initialDefault)
{
    valueSlider.setSliderStyle(juce::Slider::LinearBar);
    valueSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    valueSlider.setScrollWheelEnabled(false);
    // The slider takes no clicks; this component handles all mouse input itself.
    valueSlider.setInterceptsMouseClicks(false, false);
    valueSlider.setWantsKeyboardFocus(false);
    setRange(minimum, maximum);
    // No notification is sent here, so construction calls no heldValueChanged.
    valueSlider.setValue(initialDefault, juce::dontSendNotification);
    valueSlider.addListener(this);

    scroller.onValueChanged = [this](double value)
    {
        // Each value the scroller reports after a release is committed, so the held value follows
        // the scroll as it moves.
        commit(value);
        repaint();
    };

    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

ScrollableValueDisplay::~ScrollableValueDisplay()
{
    valueSlider.removeListener(this);
}

void ScrollableValueDisplay::setRange(double minimum, double maximum)
{
    // Interval 1 rounds every committed value to a whole number, and jmax keeps the maximum from
    // falling below the minimum.
    valueSlider.setRange(minimum, juce::jmax(minimum, maximum), 1.0);
    scroller.setRange(minimum, maximum);
}

void ScrollableValueDisplay::setTextColour(juce::Colour colour)
{
    textColour = colour;
    repaint();
}

void ScrollableValueDisplay::setFont(const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void ScrollableValueDisplay::commit(double value)
{
    // The setter puts committing back to its earlier value on exit, including on an early return.
    const juce::ScopedValueSetter<bool> inCommit(committing, true);
    if (gestureParameter != nullptr)
        gestureParameter->beginChangeGesture();
    // The notification is synchronous, so heldValueChanged runs while committing is still true,
    // which is how a subclass can tell its own commits from outside changes.
    valueSlider.setValue(value, juce::sendNotificationSync);
    if (gestureParameter != nullptr)
        gestureParameter->endChangeGesture();
}

void ScrollableValueDisplay::sliderValueChanged(juce::Slider*)
{
    repaint();
    heldValueChanged();
}

void ScrollableValueDisplay::mouseDown(const juce::MouseEvent& event)
{
    pressStarted();
    // Seeding from the held value makes a drag start from what is committed, not from the last
    // value shown.
    displayValue = getHeldValue();
    scroller.beginDrag(displayValue, event.getPosition().y);
}

void ScrollableValueDisplay::dragMoved(double dragValue)
{
    if (!dragging)
        dragging = true;
    // dragging is set on the first movement, so a click without movement never counts as a drag.
    displayValue = KineticScrollHelper::nearest(dragValue);
    repaint();
}

void ScrollableValueDisplay::mouseDrag(const juce::MouseEvent& event)
{
    dragMoved(scroller.dragTo(event.getPosition().y, unitsPerPixel));
}

void ScrollableValueDisplay::released()
{
    if (dragging)
    {
        dragging = false;
        repaint();
    }
    // A click with no drag commits the held value again; the slider treats an unchanged value as
    // no change, so no heldValueChanged follows.
    commit(displayValue);
    scroller.endDrag();
}

void ScrollableValueDisplay::mouseUp(const juce::MouseEvent&)
{
    released();
}

void ScrollableValueDisplay::mouseDoubleClick(const juce::MouseEvent&)
{
    // Stopping first keeps a scroll still running from overwriting the default just committed.
    scroller.stop();
    commit(defaultValue);
}

void ScrollableValueDisplay::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    scroller.stop();
    if (wheel.deltaY == 0.0f)
        return;
    // Each wheel event moves the value by exactly one, whatever the size of deltaY; the slider's
    // range bounds the result.
    commit(getHeldValue() + (wheel.deltaY > 0.0f ? 1.0 : -1.0));
}

juce::Colour ScrollableValueDisplay::movingTextColour() const
{
    // The scheme colour also shows while the scroller is still moving after a release.
    return dragging || scroller.isFlinging() ? findColour(SchemeColourId::fillLight) : textColour;
}
