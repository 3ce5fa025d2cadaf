/*
 * Maps presses and drags on the pad to two parameters in 0..255 and draws the pad with its
 * position marker over the animation layer. A mouse event goes through setFromPoint into the two
 * ParameterAttachments; each attachment's callback stores the parameter's value in xValue or
 * yValue and repaints, and paintOverChildren draws the marker from those values. A gesture on both
 * parameters runs from mouseDown to mouseUp, and inGesture lets the destructor close one left
 * open. The inset is shared with the layer as its base size, and press, drag and release each
 * spawn ripples.
 */
#include "gui/widgets/XYPadComponent.h"

#include "gui/look/SchemeColourId.h"
#include "gui/platform/MillisecondClock.h"

namespace
{
constexpr float cornerSize = 6.0f;
// With the initial inset of 8, the glow reaches 20 px from the marker's centre, while the marker
// disc itself has a radius of 8.
constexpr float glowRadiusPerInset = 2.5f;
} // namespace

XYPadComponent::XYPadComponent(juce::RangedAudioParameter& x, juce::RangedAudioParameter& y,
                               juce::AudioProcessorValueTreeState& state)
{
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);

    // The callback fires for every change, whether it comes from the host or from this pad, and it
    // is the only place xValue is written.
    xAttachment = std::make_unique<juce::ParameterAttachment>(x,
                                                              [this](float value)
                                                              {
                                                                  xValue = value;
                                                                  repaint();
                                                              });
    yAttachment = std::make_unique<juce::ParameterAttachment>(y,
                                                              [this](float value)
                                                              {
                                                                  yValue = value;
                                                                  repaint();
                                                              });
    // Fires both callbacks now with the parameters' current values, so the 128 defaults are
    // replaced before the first paint.
    xAttachment->sendInitialUpdate();
    yAttachment->sendInitialUpdate();

    // The layer keeps its own base size until the layout sets the inset.
    animation = std::make_unique<XYPadAnimation>(state);
    // The layer is the pad's only child, so paintOverChildren draws the marker above every ripple
    // and pulse.
    addAndMakeVisible(*animation);
}

XYPadComponent::~XYPadComponent()
{
    // A pad destroyed between press and release must not leave the host inside a gesture.
    if (inGesture)
    {
        xAttachment->endGesture();
        yAttachment->endGesture();
    }
    // Releasing the attachments detaches their callbacks, which capture this, before the layer is
    // destroyed.
    yAttachment.reset();
    xAttachment.reset();
    animation.reset();
}

void XYPadComponent::setInset(float newInset)
{
    inset = newInset;
    // The inset moves the mapped area, the marker's size and the glow, so the whole pad is
    // repainted.
    animation->setBaseSize(newInset);
    repaint();
}

void XYPadComponent::setFromPoint(juce::Point<float> point)
{
    // An axis with no span (a pad no wider or taller than twice its inset) maps no point.
    const auto spanX = float(getWidth()) - 2.0f * inset;
    // Example: width 200 and inset 8 give spanX 184; x = 100 gives 92 / 184 = 0.5, then 127.5,
    // which is stored as 128. A point in the margin is clamped to 0 or 255.
    const auto spanY = float(getHeight()) - 2.0f * inset;
    // roundToInt sends halves to the even neighbour, as the map wants (127.5 is 128).
    if (spanX > 0.0f)
    {
        const auto vx = juce::jlimit(0.0f, 1.0f, (point.x - inset) / spanX);
        // Only valid inside the gesture that mouseDown begins.
        xAttachment->setValueAsPartOfGesture(float(juce::roundToInt(vx * 255.0f)));
    }
    if (spanY > 0.0f)
    {
        // Y is flipped: the top of the span gives 1, which is 255, and the bottom gives 0.
        const auto vy = juce::jlimit(0.0f, 1.0f, 1.0f - (point.y - inset) / spanY);
        yAttachment->setValueAsPartOfGesture(float(juce::roundToInt(vy * 255.0f)));
    }
}

void XYPadComponent::mouseDown(const juce::MouseEvent& event)
{
    // Both gestures begin before the first value is written, so the host records the press, the
    // drag and the release as one edit.
    xAttachment->beginGesture();
    yAttachment->beginGesture();
    inGesture = true;
    setFromPoint(event.position);
    // Starting the timer at the press keeps the first drag ripple at least
    // rippleIntervalMilliseconds after the press ripple.
    lastRippleTime = MillisecondClock::now();
    animation->triggerUserRipple(event.position.x, event.position.y);
}

void XYPadComponent::mouseDrag(const juce::MouseEvent& event)
{
    setFromPoint(event.position);
    const auto now = MillisecondClock::now();
    // Values follow every drag event, but ripples come at most once every 100 ms.
    if (now - lastRippleTime >= rippleIntervalMilliseconds)
    {
        animation->triggerUserRipple(event.position.x, event.position.y);
        lastRippleTime = now;
    }
}

void XYPadComponent::mouseUp(const juce::MouseEvent& event)
{
    // Gestures are ended only if they were begun, and clearing the flag keeps the destructor from
    // ending them a second time. A ripple is spawned on release either way.
    if (inGesture)
    {
        xAttachment->endGesture();
        yAttachment->endGesture();
        inGesture = false;
    }
    animation->triggerUserRipple(event.position.x, event.position.y);
}

void XYPadComponent::resized()
{
    // The layer covers the whole pad, so mouse positions in the pad's coordinates can go straight
    // to triggerUserRipple.
    animation->setBounds(getLocalBounds());
}

juce::Point<float> XYPadComponent::markerPosition() const
{
    // This is the inverse of setFromPoint: 0 sits at inset and 255 at width minus inset. With
    // width 200 and inset 8, an x of 128 lands at 8 + 184 × 128 / 255 ≈ 100.4.
    return {inset + (float(getWidth()) - 2.0f * inset) * xValue / 255.0f,
            inset + (float(getHeight()) - 2.0f * inset) * (1.0f - yValue / 255.0f)};
}

void XYPadComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour(findColour(SchemeColourId::background));
    g.fillRoundedRectangle(bounds, cornerSize);
    g.setColour(findColour(SchemeColourId::border));
    // Shifting the outline by half a pixel keeps the 1 px stroke inside the bounds, and jmax stops
    // a pad smaller than 1 px from giving a negative size.
    const juce::Rectangle<float> outline(0.5f, 0.5f, juce::jmax(bounds.getWidth() - 1.0f, 0.0f),
                                         juce::jmax(bounds.getHeight() - 1.0f, 0.0f));
    g.drawRoundedRectangle(outline, cornerSize, 1.0f);
}

void XYPadComponent::paintOverChildren(juce::Graphics& g)
{
    const auto centre = markerPosition();
    const auto background = findColour(SchemeColourId::background);
    const auto glow = glowRadiusPerInset * inset;
    // A radial fill from the background colour at alpha 0xCC at the centre to transparent at the
    // glow radius tones down the ripples under the marker.
    g.setGradientFill(juce::ColourGradient(background.withAlpha(juce::uint8(0xCC)), centre,
                                           background.withAlpha(juce::uint8(0)),
                                           centre + juce::Point<float>(glow, 0.0f), true));
    g.fillEllipse(juce::Rectangle<float>(2.0f * glow, 2.0f * glow).withCentre(centre));
    g.setColour(findColour(SchemeColourId::accent));
    g.fillEllipse(juce::Rectangle<float>(2.0f * inset, 2.0f * inset).withCentre(centre));
}
