/*
 * Draws a gear, or a download arrow while setShowDownloadIcon is on, stroked into a square through
 * IconSquare's grid transform, in the accent colour while open. A press flips open itself and
 * reports the new state through onToggle, while setOpen changes the state from outside without
 * calling onToggle.
 */
#include "gui/widgets/SettingsButton.h"

#include "gui/look/SchemeColourId.h"
#include "gui/widgets/IconSquare.h"

#include <cmath>

SettingsButton::SettingsButton()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void SettingsButton::setOpen(bool shouldBeOpen)
{
    open = shouldBeOpen;
    repaint();
}

void SettingsButton::setShowDownloadIcon(bool shouldShow)
{
    // No repaint when the state does not change.
    if (downloadIcon == shouldShow)
        return;
    downloadIcon = shouldShow;
    repaint();
}

void SettingsButton::mouseDown(const juce::MouseEvent&)
{
    open = !open;
    repaint();
    if (onToggle)
        onToggle(open);
}

const juce::Path& SettingsButton::downloadIconPath()
{
    // A function-local static, built on the first call only; the language makes that first
    // initialisation happen once, even across threads.
    static const juce::Path path = []
    {
        juce::Path joined;
        // The three path pieces are parsed separately and joined into one path, stroked as a
        // single shape.
        for (const auto* data : {"M12 15V3", "M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4", "m7 10 5 5 5-5"})
            joined.addPath(juce::Drawable::parseSVGPath(data));
        return joined;
    }();
    return path;
}

namespace
{
// A six-pointed star through 12 points at 30 degree steps, clockwise from straight above,
// alternately at radius 10 and 7.5 units, around the grid's centre.
juce::Path gearOutline()
{
    juce::Path gear;
    for (int i = 0; i < 12; ++i)
    {
        // For example, i = 3 gives an angle of pi / 2 and radius 7.5, so the point is (19.5, 12).
        const auto angle = juce::MathConstants<float>::pi / 6.0f * float(i);
        const auto radius = i % 2 == 0 ? 10.0f : 7.5f;
        const juce::Point<float> p(12.0f + radius * std::sin(angle), 12.0f - radius * std::cos(angle));
        if (i == 0)
            gear.startNewSubPath(p);
        else
            gear.lineTo(p);
    }
    gear.closeSubPath();
    // Circle of radius 3 around the grid's centre (12, 12), stroked together with the star's
    // outline.
    gear.addEllipse(9.0f, 9.0f, 6.0f, 6.0f);
    return gear;
}
} // namespace

void SettingsButton::paint(juce::Graphics& g)
{
    const IconSquare square(getWidth(), getHeight());
    g.setColour(findColour(open ? SchemeColourId::accent : SchemeColourId::textHeader));
    // The gear is also built once and reused by every button.
    static const juce::Path gear = gearOutline();
    const auto& icon = downloadIcon ? downloadIconPath() : gear;
    g.strokePath(icon, square.stroke(), square.gridTransform());
}
