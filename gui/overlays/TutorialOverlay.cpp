/*
 * A tutorial card that draws its own frame, title, chevrons and close cross, and places three
 * invisible HitAreas whose clicks call close() or the onPrevious and onNext callbacks. setStep
 * stores one step and passes its description to a DescriptionContent held in a viewport that does
 * not own it. resized places the controls using margin() and controlSize(), both of which grow
 * with width over designWidth, and then re-measures the description. The description's height and
 * its painting both add lineSpacing between lines, so the two must change together. The cross and
 * Escape both hide the card before onClosed runs.
 */
#include "gui/overlays/TutorialOverlay.h"

#include "gui/look/Fonts.h"
#include "gui/look/MivoLookAndFeel.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"

#include <cmath>

void TutorialOverlay::HitArea::mouseDown(const juce::MouseEvent&)
{
    // An empty onClick is allowed, so a HitArea with no callback just swallows the press.
    if (onClick)
        onClick();
}

juce::TextLayout TutorialOverlay::DescriptionContent::layoutAt(float width) const
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::topLeft);
    attributed.append(text, font,
                      findSchemeColour(*this, SchemeColourId::textPrimary).withAlpha(descriptionAlpha));
    juce::TextLayout layout;
    // The layout wraps to width only. Its height does not yet include the extra lineSpacing that
    // paint adds.
    layout.createLayout(attributed, width);
    return layout;
}

void TutorialOverlay::DescriptionContent::recalcHeight()
{
    const auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // A parent narrower than 30 px is treated as too small to measure, so the text is laid out at
    // a fixed 200 px. Otherwise 10 px are left free, for instance for the scroll bar.
    const int width = parent->getWidth() < 30 ? 200 : parent->getWidth() - 10;
    const auto layout = layoutAt(static_cast<float>(width));
    // Paint pushes line i down by lineSpacing * i, so the height gains lineSpacing for every line
    // after the first. For example, 5 lines add 4 * 4 = 16 px, plus 4 px of slack.
    const int extraLines = std::max(0, layout.getNumLines() - 1);
    const int height =
        static_cast<int>(std::ceil(layout.getHeight() + static_cast<float>(lineSpacing * extraLines))) + 4;
    // The content is never shorter than the viewport, so a short text still fills it and
    // drag-scrolling has a surface to grab.
    setBounds(getX(), getY(), width, std::max(height, parent->getHeight()));
}

void TutorialOverlay::DescriptionContent::paint(juce::Graphics& g)
{
    // The layout is rebuilt on every paint, at the current width, so it picks up the current
    // scheme colour and font.
    auto layout = layoutAt(static_cast<float>(getWidth()));
    for (int i = 1; i < layout.getNumLines(); ++i)
        layout.getLine(i).lineOrigin.y += static_cast<float>(lineSpacing * i);
    layout.draw(g, getLocalBounds().toFloat());
}

TutorialOverlay::TutorialOverlay()
{
    setWantsKeyboardFocus(true);

    closeArea.onClick = [this] { close(); };
    previousArea.onClick = [this]
    {
        if (onPrevious)
            onPrevious();
    };
    nextArea.onClick = [this]
    {
        if (onNext)
            onNext();
    };
    for (auto* area : {&closeArea, &previousArea, &nextArea})
    {
        area->setInterceptsMouseClicks(true, false);
        addAndMakeVisible(*area);
    }

    descriptionContent = std::make_unique<DescriptionContent>();
    viewport = std::make_unique<juce::Viewport>();
    // false: the viewport does not own the content; descriptionContent does. Because viewport is
    // declared after descriptionContent, it is destroyed first.
    viewport->setViewedComponent(descriptionContent.get(), false);
    viewport->setScrollBarsShown(true, false, false, false);
    viewport->setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::all);
    // The card itself keeps the focus, so keyPressed sees Escape.
    viewport->setWantsKeyboardFocus(false);
    addAndMakeVisible(*viewport);
}

TutorialOverlay::~TutorialOverlay() = default;

void TutorialOverlay::setStep(const juce::String& newTitle, const juce::String& newDescription,
                              bool previousIsEnabled, bool nextIsEnabled)
{
    title = newTitle;
    description = newDescription;
    previousEnabled = previousIsEnabled;
    nextEnabled = nextIsEnabled;
    previousArea.setInterceptsMouseClicks(previousEnabled, false);
    nextArea.setInterceptsMouseClicks(true, false);

    descriptionContent->text = description;
    // The font is read from this card's look each time, so a step shown after a scale change gets
    // the current size.
    descriptionContent->font = Fonts::fontParameterName(*this);
    descriptionContent->recalcHeight();
    descriptionContent->repaint();
    // Each new step starts at the top of its text, not at the previous step's scroll position.
    viewport->setViewPosition(0, 0);
}

float TutorialOverlay::scale() const
{
    // Below half the design width the scale stops shrinking. For example, 150 px gives 0.375,
    // which is clamped to 0.5.
    return std::max(minimumScale, static_cast<float>(getWidth()) / designWidth);
}

int TutorialOverlay::margin() const
{
    return static_cast<int>(12.0f * scale());
}

int TutorialOverlay::controlSize() const
{
    return static_cast<int>(28.0f * scale());
}

void TutorialOverlay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int p = margin();
    const int c = controlSize();

    closeArea.setBounds(w - p - c, p, c, c);
    previousArea.setBounds(p, h - p - c, c, c);
    nextArea.setBounds(w - p - c, h - p - c, c, c);

    // The viewport starts half a margin below the top row of controls. At scale 1 that is 12 + 28
    // + 6 = 46 px.
    const int y = p + c + p / 2;
    // The viewport ends half a margin above the chevrons and is at least 20 px tall. At scale 1
    // and h = 300 its height is (300 - 40) - 6 - 46 = 208.
    viewport->setBounds(p, y, w - 2 * p, std::max(20, (h - p - c) - p / 2 - y));

    if (descriptionContent != nullptr)
    {
        // The text and font are re-applied before measuring, so the new width's wrap and scale are
        // both taken into account.
        descriptionContent->font = Fonts::fontParameterName(*this);
        descriptionContent->text = description;
        descriptionContent->recalcHeight();
        descriptionContent->repaint();
    }
}

void TutorialOverlay::paint(juce::Graphics& g)
{
    const auto sc = scale();
    const auto radius = 10.0f * sc;
    const int p = margin();
    const int c = controlSize();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour(findSchemeColour(*this, SchemeColourId::background));
    g.fillRoundedRectangle(bounds, radius);
    g.setColour(findSchemeColour(*this, SchemeColourId::accent));
    g.drawRoundedRectangle(bounds.reduced(1.5f), radius, 3.0f);

    const auto textPrimary = findSchemeColour(*this, SchemeColourId::textPrimary);
    g.setColour(textPrimary.withAlpha(titleAlpha));
    g.setFont(Fonts::fontBody(*this));
    // The title is clipped at half a margin before the close cross, so a long name cannot run
    // under it.
    g.drawText(title, p, p, closeArea.getX() - p - p / 2, c, juce::Justification::centredLeft, true);

    strokeChevron(g, previousArea.getBounds(), true, previousEnabled);
    strokeChevron(g, nextArea.getBounds(), false, nextEnabled);

    const auto cross = closeArea.getBounds().toFloat();
    // The cross is drawn in a 24-unit box centred in closeArea, with strokes from 6 to 18 units. A
    // 28 px area gives a unit of about 0.64, so the cross is about 7.7 px across.
    const auto unit = 0.55f * cross.getHeight() / 24.0f;
    const auto originX = cross.getX() + cross.getWidth() / 2.0f - 12.0f * unit;
    const auto originY = cross.getY() + cross.getHeight() / 2.0f - 12.0f * unit;
    juce::Path lines;
    lines.startNewSubPath(originX + 6.0f * unit, originY + 6.0f * unit);
    lines.lineTo(originX + 18.0f * unit, originY + 18.0f * unit);
    lines.startNewSubPath(originX + 18.0f * unit, originY + 6.0f * unit);
    lines.lineTo(originX + 6.0f * unit, originY + 18.0f * unit);
    g.setColour(textPrimary);
    g.strokePath(lines, juce::PathStrokeType(2.0f * unit, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
}

void TutorialOverlay::strokeChevron(juce::Graphics& g, juce::Rectangle<int> area, bool pointsLeft,
                                    bool enabled) const
{
    const auto sc = scale();
    const auto s = 4.0f * sc;
    const auto centre = area.toFloat().getCentre();
    // The tip sits half of s beyond the centre in the pointing direction and the arms half of s
    // behind it, so the chevron is centred in its area.
    const auto tipX = pointsLeft ? centre.x - s / 2.0f : centre.x + s / 2.0f;
    const auto armX = pointsLeft ? centre.x + s / 2.0f : centre.x - s / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath(armX, centre.y - s);
    chevron.lineTo(tipX, centre.y);
    chevron.lineTo(armX, centre.y + s);
    // A disabled chevron is drawn in fillLight. Only its colour changes.
    g.setColour(findSchemeColour(*this, enabled ? SchemeColourId::textPrimary : SchemeColourId::fillLight));
    g.strokePath(chevron,
                 juce::PathStrokeType(1.5f * sc, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void TutorialOverlay::refreshThumbColour()
{
    if (viewport == nullptr)
        return;
    // This does nothing when the inherited look is not a MivoLookAndFeel.
    if (auto* look = dynamic_cast<MivoLookAndFeel*>(&getLookAndFeel()))
        viewport->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId,
                                                   look->getAppliedScheme().border.brighter(0.01f));
}

void TutorialOverlay::visibilityChanged()
{
    // The colour is re-read whenever the card is shown, so a scheme change made while it was
    // hidden takes effect.
    if (isVisible())
        refreshThumbColour();
}

bool TutorialOverlay::keyPressed(const juce::KeyPress& key)
{
    // Returning false lets every other key travel on to the parent.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

void TutorialOverlay::close()
{
    setVisible(false);
    if (onClosed)
        onClosed();
}
