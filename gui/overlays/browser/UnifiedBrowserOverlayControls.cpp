/*
 * Implements the browser's small custom controls: a close button, a toggle base with two painted
 * variants (a checkbox labelled KEEP OPEN and a star labelled SHOW), and the info panel's pen/X
 * edit button. Each control acts on mouseDown rather than on a full click. None of them takes
 * keyboard focus, so keystrokes stay with the browser. The toggles size their icon from the
 * component height through iconScale and iconTop and draw the label to the right of the icon.
 */
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/overlays/browser/BrowserIcons.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

namespace
{
// Nothing of the browser's chrome takes the keyboard focus from the browser itself.
void browserKeepFocusOff(juce::Component& component)
{
    component.setWantsKeyboardFocus(false);
    component.setMouseClickGrabsKeyboardFocus(false);
}
} // namespace

UnifiedBrowserOverlay::CloseButtonComponent::CloseButtonComponent()
{
    browserKeepFocusOff(*this);
}

UnifiedBrowserOverlay::CloseButtonComponent::~CloseButtonComponent() = default;

void UnifiedBrowserOverlay::CloseButtonComponent::mouseDown(const juce::MouseEvent&)
{
    // Fires on the press, not on release, and only when a handler is set.
    if (onClick)
        onClick();
}

UnifiedBrowserOverlay::ToggleBase::ToggleBase()
{
    browserKeepFocusOff(*this);
}

UnifiedBrowserOverlay::ToggleBase::~ToggleBase() = default;

void UnifiedBrowserOverlay::ToggleBase::mouseDown(const juce::MouseEvent&)
{
    // The state flips before notifying, so onToggle receives the new value.
    isOn = !isOn;
    repaint();
    if (onToggle)
        onToggle(isOn);
}

float UnifiedBrowserOverlay::ToggleBase::iconScale() const
{
    // The icon box always spans 45% of the height, whatever boxUnits is: a toggle 30 pixels high
    // gets a box 13.5 pixels tall.
    return 0.45f * static_cast<float>(getHeight()) / BrowserIcons::boxUnits;
}

float UnifiedBrowserOverlay::ToggleBase::iconTop() const
{
    // Places the icon's 12-unit mark at the vertical centre of the component.
    return static_cast<float>(getHeight()) / 2.0f - 12.0f * iconScale();
}

juce::Colour UnifiedBrowserOverlay::ToggleBase::stateColour() const
{
    // On uses the primary text colour. Off uses a slightly darkened header colour.
    return isOn ? findSchemeColour(*this, SchemeColourId::textPrimary)
                : findSchemeColour(*this, SchemeColourId::textHeader).darker(0.03f);
}

void UnifiedBrowserOverlay::ToggleBase::paintLabel(juce::Graphics& g, const juce::String& text) const
{
    const float th = static_cast<float>(getHeight());
    g.setFont(font);
    // The label starts 8 pixels right of the icon box and stops 10 pixels short of the right edge,
    // minus the box. At 120x30 it starts at x=21 with width 96.
    g.drawText(text,
               juce::Rectangle<int>(static_cast<int>(0.45f * th + 8.0f), 0,
                                    static_cast<int>(static_cast<float>(getWidth()) - 0.45f * th - 10.0f),
                                    getHeight()),
               juce::Justification::centredLeft, true);
}

void UnifiedBrowserOverlay::KeepOpenToggle::paint(juce::Graphics& g)
{
    const float s = iconScale();
    const float y0 = iconTop();
    const auto stroke = BrowserIcons::iconStroke(s);
    g.setColour(stateColour());

    juce::Path box;
    // An 18-unit square inset 3 units into the icon box, with a 2-pixel left margin, matching the
    // star's x of 2.
    box.addRoundedRectangle(2.0f + 3.0f * s, y0 + 3.0f * s, 18.0f * s, 18.0f * s, 5.0f * s);
    g.strokePath(box, stroke);
    if (isOn)
    {
        juce::Path tick;
        // The tick is drawn only when the toggle is on.
        tick.startNewSubPath(2.0f + 9.0f * s, y0 + 12.0f * s);
        tick.lineTo(2.0f + 11.0f * s, y0 + 14.0f * s);
        tick.lineTo(2.0f + 15.0f * s, y0 + 10.0f * s);
        g.strokePath(tick, stroke);
    }
    paintLabel(g, "KEEP OPEN");
}

void UnifiedBrowserOverlay::FavoritesToggle::paint(juce::Graphics& g)
{
    const float s = iconScale();
    const auto star = BrowserIcons::makeStarPath(2.0f, iconTop(), s);
    g.setColour(stateColour());
    // The star is always outlined and is filled only when the toggle is on.
    if (isOn)
        g.fillPath(star);
    g.strokePath(star, BrowserIcons::iconStroke(s));
    paintLabel(g, "SHOW");
}

UnifiedBrowserOverlay::InfoEditButton::InfoEditButton()
{
    browserKeepFocusOff(*this);
}

UnifiedBrowserOverlay::InfoEditButton::~InfoEditButton() = default;

void UnifiedBrowserOverlay::InfoEditButton::mouseDown(const juce::MouseEvent&)
{
    // The button's own enabled field gates the press. The updateInfoPanel file sets it from the
    // item's read-only state.
    if (enabled && onClick)
        onClick();
}

void UnifiedBrowserOverlay::InfoEditButton::paint(juce::Graphics& g)
{
    const float bw = static_cast<float>(getWidth());
    const float bh = static_cast<float>(getHeight());
    const float s = 0.45f * bh / BrowserIcons::boxUnits;
    // Uses the same 45%-of-height scale as the toggles, but right-aligns the icon with a 7-pixel
    // margin.
    const float x = bw - BrowserIcons::boxUnits * s - 7.0f;
    const float y = bh / 2.0f - 12.0f * s;
    g.setColour(enabled ? findSchemeColour(*this, SchemeColourId::textPrimary)
                        : findSchemeColour(*this, SchemeColourId::border).brighter(0.12f));
    // Shows an X while editing, so the same press commits the edit, and a pen otherwise.
    if (editing)
        BrowserIcons::drawX(g, x, y, s, BrowserIcons::iconStroke(s));
    else
        BrowserIcons::drawPenLine(g, x, y, s, BrowserIcons::iconStroke(s));
}
