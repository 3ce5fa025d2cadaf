/*
 * Draws one rotary knob centred in the given bounds, inset by 4 on each side. The parts are a 2-px
 * ring in the scheme Background colour, a body in Fill, an optional value arc, a pointer, and a
 * centre dot. The scheme colours come from the look-and-feel through findSchemeColour, so they are
 * black before a scheme is applied. The arc, pointer and dot use the slider's rotary-fill colour.
 */
#include "gui/look/RotaryKnobPainter.h"

#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"

#include <cmath>

namespace RotaryKnobPainter
{

void draw(juce::Graphics& g, const juce::LookAndFeel& lookAndFeel, int x, int y, int width, int height,
          float position, float startAngle, float endAngle, juce::Slider& slider, Arc arc)
{
    // The size is clamped at 0, so bounds smaller than twice the inset do not give a negative
    // width or height.
    const float w = std::max(static_cast<float>(width) - 2.0f * inset, 0.0f);
    const float h = std::max(static_cast<float>(height) - 2.0f * inset, 0.0f);
    const float cx = static_cast<float>(x) + inset + w / 2.0f;
    const float cy = static_cast<float>(y) + inset + h / 2.0f;
    // The shorter side sets the radius. For 60 x 40 bounds, w = 52 and h = 32, so the radius is
    // 16.
    const float radius = std::min(w, h) / 2.0f;
    // The position runs 0..1, mapped linearly from startAngle to endAngle. At 0.5 the pointer sits
    // at the middle angle.
    const float valueAngle = startAngle + position * (endAngle - startAngle);
    const auto arcColour = slider.findColour(juce::Slider::rotarySliderFillColourId);
    const juce::PathStrokeType rounded(arcThickness, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);

    juce::Path ring;
    ring.addEllipse(cx - (radius - 1.0f), cy - (radius - 1.0f), 2.0f * (radius - 1.0f),
                    2.0f * (radius - 1.0f));
    g.setColour(findSchemeColour(lookAndFeel, SchemeColourId::background));
    g.strokePath(ring, juce::PathStrokeType(2.0f));

    const float bodyRadius = radius - 2.0f;
    g.setColour(findSchemeColour(lookAndFeel, SchemeColourId::fill));
    g.fillEllipse(cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);

    float arcFrom = 0.0f, arcTo = 0.0f;
    bool drawArc = false;
    if (arc == Arc::fromStart)
    {
        drawArc = position > 0.0f;
        arcFrom = startAngle;
        arcTo = valueAngle;
    }
    else
    {
        // Within 0.001 of the centre there is no arc. For example, at 0.5005 the distance is
        // 0.0005, so nothing is drawn.
        drawArc = std::abs(static_cast<double>(position) - 0.5) > bipolarDeadZone;
        const float middleAngle = startAngle + 0.5f * (endAngle - startAngle);
        // From and to are ordered so that the arc always runs from the smaller angle to the
        // larger: from the middle to the value above 0.5, and from the value to the middle below
        // it.
        arcFrom = position > 0.5f ? middleAngle : valueAngle;
        arcTo = position > 0.5f ? valueAngle : middleAngle;
    }

    g.setColour(arcColour);
    if (drawArc)
    {
        juce::Path valueArc;
        valueArc.addCentredArc(cx, cy, bodyRadius, bodyRadius, 0.0f, arcFrom, arcTo, true);
        g.strokePath(valueArc, rounded);
    }

    juce::Path pointerLine;
    pointerLine.startNewSubPath(cx, cy);
    // Angle 0 points straight up, so x uses sin and y uses minus cos.
    pointerLine.lineTo(cx + bodyRadius * std::sin(valueAngle), cy - bodyRadius * std::cos(valueAngle));
    juce::Path pointer;
    // The pointer line is turned into its stroked outline, and that outline is then stroked again
    // with rounded ends.
    juce::PathStrokeType(pointerThickness).createStrokedPath(pointer, pointerLine);
    g.strokePath(pointer, juce::PathStrokeType(pointerThickness, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));

    // The centre dot uses the arc colour, which is still the current colour.
    g.fillEllipse(cx - centreDotDiameter / 2.0f, cy - centreDotDiameter / 2.0f, centreDotDiameter,
                  centreDotDiameter);
}

} // namespace RotaryKnobPainter
