/*
 * An always-on-top overlay that dims everything beneath it and draws a centred card with the icon,
 * title, tagline, a version link, a web link and a close cross. Below the header, a viewport
 * scrolls the acknowledgements text. The overlay owns a look-and-feel carrying the current scheme.
 * Its measures and fonts scale with the editor's width through Fonts. paint records the link,
 * cross and card areas that the mouse handlers test, so clicks and hovers act only on what was
 * last painted. Escape, the cross or a click outside the card hides the overlay and calls
 * onClosed.
 */
#include "gui/overlays/AboutOverlay.h"

#include "gui/look/Fonts.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/platform/WebAddresses.h"
#include "gui/platform/WebPageOpener.h"
#include "plugin/processor/ProgramVersion.h"

#include <KorvelZQRMivo_Acknowledgements.h>
#include <KorvelZQRMivo_Icon.h>

#include <cmath>

namespace
{
// The measures that follow the editor's width fall back to their design value for an editor
// that has no width yet.
float aboutScaledMeasure(float designValue, float contentWidth)
{
    // At width 525 a design value of 90 becomes 45. Below width 1 the design value is kept.
    if (contentWidth < 1.0f)
        return designValue;
    return designValue * contentWidth / Fonts::designWidth;
}
} // namespace

void AboutOverlay::AcknowledgementsContent::paint(juce::Graphics& g)
{
    // The prepared text layout fills the whole component from its own origin.
    layout.draw(g, getLocalBounds().toFloat().withPosition(0.0f, 0.0f));
}

AboutOverlay::AboutOverlay(const ColorScheme& scheme)
{
    // Keyboard focus is needed for keyPressed to receive Escape.
    setAlwaysOnTop(true);
    setWantsKeyboardFocus(true);
    // The scheme is applied before the look-and-feel is attached, so the first colour lookups
    // already find it.
    ownLookAndFeel.applyScheme(scheme);
    setLookAndFeel(&ownLookAndFeel);

    icon = iconFrom(KorvelZQRMivo_Icon::korvelzqrmivoicon_svg,
                    static_cast<size_t>(KorvelZQRMivo_Icon::korvelzqrmivoicon_svgSize));
    acknowledgements.text = acknowledgementsFrom(KorvelZQRMivo_Acknowledgements::ACKNOWLEDGEMENTS_txt,
                                                 KorvelZQRMivo_Acknowledgements::ACKNOWLEDGEMENTS_txtSize);

    // The viewport does not own the acknowledgements component, which is a member of this overlay.
    viewport.setViewedComponent(&acknowledgements, false);
    viewport.setScrollBarsShown(true, false, false, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::all);
    viewport.setWantsKeyboardFocus(false);
    addAndMakeVisible(viewport);
}

AboutOverlay::~AboutOverlay()
{
    // Detached here because ownLookAndFeel is destroyed with the members, after this body runs.
    setLookAndFeel(nullptr);
}

std::unique_ptr<juce::Drawable> AboutOverlay::iconFrom(const void* data, size_t size)
{
    // Null or empty data leaves icon null, and paint then draws no icon.
    if (data == nullptr || size == 0)
        return {};
    return juce::Drawable::createFromImageData(data, size);
}

juce::String AboutOverlay::acknowledgementsFrom(const char* data, int size)
{
    // Null data, a non-positive size or a leading zero byte all give empty text.
    if (data == nullptr || size <= 0 || data[0] == 0)
        return {};
    return juce::String::fromUTF8(data, size);
}

juce::String AboutOverlay::versionText()
{
    return juce::String("Version ") + programVersion;
}

float AboutOverlay::contentWidth() const
{
    // The const_cast is there only because referenceWidth takes a non-const component.
    return static_cast<float>(Fonts::detail::referenceWidth(const_cast<AboutOverlay&>(*this)));
}

juce::Rectangle<int> AboutOverlay::cardBounds() const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The card is a fixed share of the overlay. For 1000 x 500 it is x 340, y 60, 350 wide and 430
    // tall.
    return {static_cast<int>(0.34f * w), static_cast<int>(0.12f * h), static_cast<int>(0.35f * w),
            static_cast<int>(0.86f * h)};
}

float AboutOverlay::cornerRadius() const
{
    return aboutScaledMeasure(6.0f, contentWidth());
}

float AboutOverlay::iconSide() const
{
    return aboutScaledMeasure(90.0f, contentWidth());
}

int AboutOverlay::headTop(juce::Rectangle<int> rect) const
{
    // The header content starts one body-font height below the card's top.
    const auto bodyHeight = Fonts::fontBody(const_cast<AboutOverlay&>(*this)).getHeight();
    return rect.getY() + static_cast<int>(bodyHeight);
}

void AboutOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(dimAlpha));

    const auto card = cardBounds();
    const auto radius = cornerRadius();
    const auto side = iconSide();
    const auto bodyFont = Fonts::fontBody(*this);
    const auto titleFont = Fonts::fontTitle(*this);
    const auto bodyHeight = bodyFont.getHeight();
    const auto titleHeight = titleFont.getHeight();
    const int top = headTop(card);
    const int centreX = card.getX() + card.getWidth() / 2;

    g.setColour(findSchemeColour(*this, SchemeColourId::background));
    g.fillRoundedRectangle(card.toFloat(), radius);
    g.setColour(findSchemeColour(*this, SchemeColourId::border));
    // Insetting by half a pixel and shrinking by one keeps the 1-px border inside the card's
    // pixels.
    const juce::Rectangle<float> outline(static_cast<float>(card.getX()) + 0.5f,
                                         static_cast<float>(card.getY()) + 0.5f,
                                         std::max(0.0f, static_cast<float>(card.getWidth()) - 1.0f),
                                         std::max(0.0f, static_cast<float>(card.getHeight()) - 1.0f));
    g.drawRoundedRectangle(outline, radius, 1.0f);

    if (icon != nullptr)
    {
        const juce::Rectangle<float> iconArea(static_cast<float>(centreX) - side / 2.0f,
                                              static_cast<float>(top), side, side);
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred, 1.0f);
    }

    g.setColour(findSchemeColour(*this, SchemeColourId::textPrimary));

    // The vertical stack below the icon is a one-body-height gap, the title, the tagline, two body
    // heights, the version link, two body heights, then the web link.
    const int titleY = static_cast<int>(static_cast<float>(top) + side + bodyHeight);
    g.setFont(titleFont);
    g.drawText(title, card.getX(), titleY, card.getWidth(), static_cast<int>(std::ceil(titleHeight)),
               juce::Justification::centred, true);

    const int taglineY = static_cast<int>(static_cast<float>(titleY) + titleHeight);
    g.setFont(bodyFont);
    g.drawText(tagline, card.getX(), taglineY, card.getWidth(), static_cast<int>(std::ceil(bodyHeight)),
               juce::Justification::centred, true);

    const int versionY = static_cast<int>(static_cast<float>(taglineY) + 2.0f * bodyHeight);
    // The returned areas are kept for mouse hit tests. The hovered link is drawn underlined.
    versionLinkArea = drawLink(g, versionText(), centreX, versionY, hoveredLink == versionLink);
    const int webY = static_cast<int>(static_cast<float>(versionY) + 2.0f * bodyHeight);
    webLinkArea = drawLink(g, WebAddresses::productPageText, centreX, webY, hoveredLink == webLink);

    // The cross is at least 28 px square. It sits 4 px below the card top, and its offset from the
    // right edge includes the scroll bar's thickness.
    const int crossSide = std::max(28, static_cast<int>(titleHeight * 1.6f));
    closeArea = {card.getRight() - (viewport.getScrollBarThickness() + crossSide) - 4, card.getY() + 4,
                 crossSide, crossSide};
    drawCloseCross(g, closeArea);

    // mouseDown uses this rectangle to tell clicks outside the card.
    paintedCard = card;
}

juce::Rectangle<int> AboutOverlay::drawLink(juce::Graphics& g, const juce::String& text, int centreX, int y,
                                            bool underlined) const
{
    // Uses whatever font paint set before the call, which is the body font.
    const auto font = g.getCurrentFont();
    const auto bodyHeight = font.getHeight();
    const int width = static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
    const int x = static_cast<int>(static_cast<float>(centreX) - static_cast<float>(width) / 2.0f);
    const juce::Rectangle<int> area(x, y, width, static_cast<int>(std::ceil(bodyHeight)));
    g.drawText(text, area, juce::Justification::centred, false);
    if (underlined)
    {
        // The underline sits 1 px above the bottom of the text area.
        const auto lineY = static_cast<float>(y) + bodyHeight - 1.0f;
        g.drawLine(static_cast<float>(x), lineY, static_cast<float>(x + width), lineY, 1.0f);
    }
    return area;
}

void AboutOverlay::drawCloseCross(juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto side = static_cast<float>(area.getWidth());
    // The cross is laid out on a 24-unit grid scaled to 65% of the side, with strokes from unit 6
    // to unit 18. For side 28 the unit is about 0.76 and the stroke about 1.5 wide.
    const auto unit = 0.65f * side / 24.0f;
    const auto originX = static_cast<float>(area.getX()) + side / 2.0f - 12.0f * unit;
    const auto originY = static_cast<float>(area.getY()) + side / 2.0f - 12.0f * unit;
    juce::Path cross;
    cross.startNewSubPath(originX + 6.0f * unit, originY + 6.0f * unit);
    cross.lineTo(originX + 18.0f * unit, originY + 18.0f * unit);
    cross.startNewSubPath(originX + 18.0f * unit, originY + 6.0f * unit);
    cross.lineTo(originX + 6.0f * unit, originY + 18.0f * unit);
    g.strokePath(cross, juce::PathStrokeType(2.0f * unit, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
}

void AboutOverlay::resized()
{
    layoutViewport();
}

void AboutOverlay::layoutViewport()
{
    const auto card = cardBounds();
    const auto bodyFont = Fonts::fontBody(*this);
    const auto bodyHeight = bodyFont.getHeight();
    const auto titleHeight = Fonts::fontTitle(*this).getHeight();
    const int inset = static_cast<int>(bodyHeight);
    // This matches paint's stack: the icon, the title and six body heights (gap, tagline, 2 + 2
    // spacing, web link).
    const int header = static_cast<int>(std::ceil(iconSide() + titleHeight + 6.0f * bodyHeight));

    const int x = card.getX() + inset;
    const int y = headTop(card) + inset + header;
    const int width = card.getWidth() - inset - 4;
    // The height is clamped at 0 when the card is too short for the header.
    const int height = std::max(0, card.getBottom() - inset - y);
    viewport.setBounds(x, y, width, height);

    // A hidden overlay skips the text layout; visibilityChanged lays it out again when the overlay
    // is shown.
    if (!isVisible())
        return;

    // The text width leaves room for the scroll bar but never drops below minimumTextWidth.
    const int textWidth = std::max(minimumTextWidth, viewport.getWidth() - viewport.getScrollBarThickness());
    // An existing layout with the same font and width is only recoloured, which avoids rebuilding
    // the text.
    if (acknowledgements.layout.getNumLines() > 0 && acknowledgements.font == bodyFont &&
        acknowledgements.getWidth() == textWidth)
    {
        recolourText();
        return;
    }

    acknowledgements.font = bodyFont;
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::topLeft);
    attributed.append(acknowledgements.text, bodyFont, findSchemeColour(*this, SchemeColourId::textPrimary));
    acknowledgements.layout.createLayout(attributed, static_cast<float>(textWidth));
    // The position stays the same. The height is the layout's height rounded up plus 4.
    acknowledgements.setBounds(acknowledgements.getX(), acknowledgements.getY(), textWidth,
                               static_cast<int>(std::ceil(acknowledgements.layout.getHeight())) + 4);
}

void AboutOverlay::recolourText()
{
    const auto colour = findSchemeColour(*this, SchemeColourId::textPrimary);
    // Recolours the existing runs in place, so a theme change needs no new layout.
    for (auto& line : acknowledgements.layout)
        for (auto* run : line.runs)
            run->colour = colour;
    acknowledgements.repaint();
}

// The look-and-feel is updated first, so the thumb and text lookups after it get the new scheme's
// colours.
void AboutOverlay::reapplyScheme(const ColorScheme& scheme)
{
    ownLookAndFeel.applyScheme(scheme);
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId,
                                              findSchemeColour(*this, SchemeColourId::fill));
    recolourText();
    repaint();
}

void AboutOverlay::visibilityChanged()
{
    if (!isVisible())
        return;
    // Brings the overlay to the front and takes keyboard focus, so Escape reaches keyPressed.
    toFront(true);
    layoutViewport();
    // Each showing starts scrolled to the top.
    viewport.setViewPosition(0, 0);
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId,
                                              findSchemeColour(*this, SchemeColourId::fill));
}

void AboutOverlay::mouseMove(const juce::MouseEvent& e)
{
    const auto point = e.getPosition();
    int link = noLink;
    if (versionLinkArea.contains(point))
        link = versionLink;
    else if (webLinkArea.contains(point))
        link = webLink;

    const bool pointing = link != noLink || closeArea.contains(point);
    setMouseCursor(pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    // Repaints only when the hovered link changes, not on every mouse move.
    if (link != hoveredLink)
    {
        hoveredLink = link;
        repaint();
    }
}

void AboutOverlay::mouseDown(const juce::MouseEvent& e)
{
    const auto point = e.getPosition();
    // Both links open the same product page.
    if (versionLinkArea.contains(point) || webLinkArea.contains(point))
    {
        WebPageOpener::openWebPage(WebAddresses::productPage);
        return;
    }
    // A click inside the card but off the links and cross does nothing.
    if (closeArea.contains(point) || !paintedCard.contains(point))
        close();
}

bool AboutOverlay::keyPressed(const juce::KeyPress& key)
{
    // Other keys return false so that they pass on to other handlers.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

void AboutOverlay::close()
{
    // The overlay is hidden before onClosed runs, so the callback sees it already invisible.
    setVisible(false);
    if (onClosed)
        onClosed();
}
