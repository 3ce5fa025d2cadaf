/*
 * Paints the browser overlay: the rounded background, the header title or replace question, the
 * close icon, the divider rules, the info panel when shown, the border, and the icons and labels
 * of the action buttons. The overlay draws each action button's icon and label itself, in its own
 * coordinates, using the button's bounds, enabled state and the pending delete or saved flash. The
 * provenance warning is laid out by makeProvenanceWarningText, and getProvenanceWarningHeight
 * gives the height that both resized and paintInfoPanel use, so the info rows and their editors
 * line up. paintOverChildren draws the OK icon above the confirm button, and reapplyColors and
 * setScrollBarColour set scroll bar thumb colours.
 */
#include "gui/look/Fonts.h"
#include "gui/look/MivoLookAndFeel.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/overlays/browser/BrowserIcons.h"
#include "gui/overlays/browser/BrowserScrollBarColour.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

#include <cmath>

namespace
{
using BrowserIconDrawer = void (*)(juce::Graphics&, float, float, float, const juce::PathStrokeType&);

// The icon of each action button, in member order.
constexpr BrowserIconDrawer browserActionButtonIcons[BrowserLayout::actionButtonCount] = {
    BrowserIcons::drawSquareArrowOutUpRight,
    BrowserIcons::drawArrowDownToLine,
    BrowserIcons::drawArrowDownToLine,
    BrowserIcons::drawPenLine,
    BrowserIcons::drawFolderPlus,
    BrowserIcons::drawTrash,
    BrowserIcons::drawStarOutline,
    BrowserIcons::drawDice6};

// The corner radius shared by the background fill and the border.
constexpr int browserOverlayCorner = 8;

// Disabled controls: the Border a little lighter.
juce::Colour disabledBrowserColour(const juce::Component& component)
{
    return findSchemeColour(component, SchemeColourId::border).brighter(0.12f);
}

// Draws an icon of 24 units at scale s centred in bounds.
juce::Point<float> browserCentredIconBox(juce::Rectangle<float> bounds, float s)
{
    return {bounds.getCentreX() - 12.0f * s, bounds.getCentreY() - 12.0f * s};
}
} // namespace

void UnifiedBrowserOverlay::paint(juce::Graphics& g)
{
    const auto layout = getLayout();
    g.setColour(findSchemeColour(*this, SchemeColourId::background));
    // The background is filled even without a data source; everything else needs one.
    g.fillRoundedRectangle(getLocalBounds().toFloat(), static_cast<float>(browserOverlayCorner));
    if (dataSource == nullptr)
        return;

    paintHeader(g, layout);
    paintRules(g, layout);
    if (infoShown)
        paintInfoPanel(g, layout);

    g.setColour(findSchemeColour(*this, SchemeColourId::border));
    // The border is drawn half a pixel in so its 1-pixel stroke lands on whole pixels; jmax keeps
    // the size from going negative on an empty overlay.
    g.drawRoundedRectangle(0.5f, 0.5f, static_cast<float>(juce::jmax(0, layout.width - 1)),
                           static_cast<float>(juce::jmax(0, layout.height - 1)),
                           static_cast<float>(browserOverlayCorner), 1.0f);

    paintActionButtons(g);
}

void UnifiedBrowserOverlay::paintHeader(juce::Graphics& g, const BrowserLayout& layout)
{
    // The editor's own background is transparent, so this rounded fill is what shows behind it.
    if (headerEditor != nullptr && headerEditor->isVisible())
    {
        g.setColour(findSchemeColour(*this, SchemeColourId::fill).darker(0.03f));
        g.fillRoundedRectangle(headerEditor->getBounds().toFloat(), 6.0f);
    }

    g.setColour(findSchemeColour(*this, SchemeColourId::accent));
    if (replaceQuestion.isNotEmpty() && headerEditor != nullptr)
    {
        // The overwrite question stands where the title was, left of the name editor.
        g.setFont(Fonts::fontBody(*this));
        // The question starts 12 pixels in and ends 8 pixels left of the name editor.
        g.drawText(replaceQuestion,
                   juce::Rectangle<int>(12, 0, headerEditor->getX() - 20, layout.headerHeight),
                   juce::Justification::centredLeft, true);
    }
    else
    {
        g.setFont(Fonts::fontTitle(*this));
        g.drawText(dataSource->getTypeName(),
                   juce::Rectangle<int>(12, 0, keepOpenToggle.getX() - 12, layout.headerHeight),
                   juce::Justification::centredLeft, true);
    }

    const auto close = closeButton.getBounds().toFloat();
    // The close icon is scaled to 65 percent of the button height, in BrowserIcons::boxUnits, and
    // centred by browserCentredIconBox.
    const float s = 0.65f * close.getHeight() / BrowserIcons::boxUnits;
    const auto box = browserCentredIconBox(close, s);
    g.setColour(findSchemeColour(*this, SchemeColourId::textPrimary));
    BrowserIcons::drawX(g, box.x, box.y, s, BrowserIcons::iconStroke(s));
}

void UnifiedBrowserOverlay::paintRules(juce::Graphics& g, const BrowserLayout& layout)
{
    g.setColour(findSchemeColour(*this, SchemeColourId::fill));
    if (layout.width > 0)
        g.fillRect(0, layout.headerHeight - 1, layout.width, 1);
    // Four vertical dividers run from the header rule to the bottom, drawn only when there is body
    // below the header.
    if (layout.height > layout.headerHeight)
        for (int i = 0; i < 4; ++i)
            g.fillRect(layout.dividerX(i), layout.headerHeight, 1, layout.height - layout.headerHeight);
}

void UnifiedBrowserOverlay::paintInfoPanel(juce::Graphics& g, const BrowserLayout& layout)
{
    const auto font = Fonts::fontBody(*this);
    const int authorWidth = font.getStringWidth("AUTHOR");
    const int descriptionWidth = font.getStringWidth("DESCRIPTION");
    // The column width less 8 pixels each side, the same width resized passes to
    // getProvenanceWarningHeight.
    const int textWidth = layout.columnWidth - 16;
    const int left = layout.infoLeft;
    const int rowH = layout.rowHeight;

    if (textWidth >= 1 && provenanceText.isNotEmpty())
    {
        juce::TextLayout text;
        text.createLayout(makeProvenanceWarningText(), static_cast<float>(textWidth));
        text.draw(g, juce::Rectangle<float>(static_cast<float>(left + 8),
                                            static_cast<float>(layout.headerHeight + 8),
                                            static_cast<float>(textWidth), text.getHeight()));
    }
    // The AUTHOR row starts below the warning, at the same offset resized uses for the author
    // editor.
    const int top = layout.headerHeight + getProvenanceWarningHeight(textWidth);

    g.setFont(font);
    g.setColour(findSchemeColour(*this, SchemeColourId::textPrimary));
    g.drawText("AUTHOR", juce::Rectangle<int>(left + 8, top, authorWidth + 12, rowH),
               juce::Justification::centredLeft, true);
    // In edit mode the author editor covers this spot, so the stored value is not drawn.
    if (!infoEditMode)
    {
        const int authorLeft = left + authorWidth + 20;
        g.setColour(findSchemeColour(*this, SchemeColourId::accent));
        g.drawText(infoAuthor,
                   juce::Rectangle<int>(authorLeft, top, (left + layout.columnWidth) - authorLeft - 8, rowH),
                   juce::Justification::centredLeft, true);
    }
    g.setColour(findSchemeColour(*this, SchemeColourId::textPrimary));
    g.drawText("DESCRIPTION", juce::Rectangle<int>(left + 8, top + rowH, descriptionWidth + 12, rowH),
               juce::Justification::centredLeft, true);
}

void UnifiedBrowserOverlay::paintActionButtons(juce::Graphics& g)
{
    g.setFont(Fonts::fontBody(*this));
    const auto buttons = getActionButtons();
    // Index i also picks the icon from browserActionButtonIcons, so the order of getActionButtons
    // must match that table.
    for (int i = 0; i < BrowserLayout::actionButtonCount; ++i)
        if (buttons[(size_t)i]->isVisible())
            paintActionButton(g, i, *buttons[(size_t)i]);
}

void UnifiedBrowserOverlay::paintActionButton(juce::Graphics& g, int index, juce::TextButton& button)
{
    const auto bounds = button.getBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), bw = bounds.getWidth(), bh = bounds.getHeight();

    auto colour = button.isEnabled() ? findSchemeColour(*this, SchemeColourId::textPrimary)
                                     : disabledBrowserColour(*this);
    auto label = button.getButtonText();
    // A pending delete and the saved flash replace both the colour and the label; the saved check
    // comes second, so it wins if both are set.
    if (&button == &deleteButton && deleteConfirmPending)
    {
        colour = juce::Colour(deleteArmedColour);
        label = "YOU SURE?";
    }
    if (&button == &saveButton && savedFlash)
    {
        colour = juce::Colour(savedColour);
        label = "SAVED";
    }
    g.setColour(colour);

    // The icon takes 45 percent of the button height, 4 pixels from the left, and the label starts
    // after that plus 8 pixels; a 30-pixel button gives a 13.5-pixel icon and a label at x + 21.
    const float s = 0.45f * bh / BrowserIcons::boxUnits;
    const float boxX = x + 4.0f;
    const float boxY = y + bh / 2.0f - 12.0f * s;
    const auto stroke = BrowserIcons::iconStroke(s);

    bool filledStar = false;
    if (&button == &favoriteButton && button.isEnabled() && dataSource != nullptr &&
        selectedItemName.isNotEmpty())
    {
        // The key is built as nameEditorKeyFor builds it, so stars match the keys renames move.
        const auto key =
            selectedItemFolder.isEmpty() ? selectedItemName : selectedItemFolder + "/" + selectedItemName;
        const auto* store = dataSource->getFavoritesStore();
        filledStar = store != nullptr && store->isFavorite(key);
    }
    if (filledStar)
    {
        // The filled star is both filled and stroked, so its outline matches the stroked icons.
        const auto star = BrowserIcons::makeStarPath(boxX, boxY, s);
        g.fillPath(star);
        g.strokePath(star, stroke);
    }
    else
    {
        browserActionButtonIcons[index](g, boxX, boxY, s, stroke);
    }

    g.drawText(label,
               juce::Rectangle<int>(static_cast<int>(x + 0.45f * bh + 8.0f), static_cast<int>(y),
                                    static_cast<int>(bw - 0.45f * bh - 12.0f), static_cast<int>(bh)),
               juce::Justification::centredLeft, true);
}

void UnifiedBrowserOverlay::paintOverChildren(juce::Graphics& g)
{
    // The OK button's text colours are transparent, so this icon drawn over the children is all
    // that shows on it.
    if (headerConfirmButton == nullptr || !headerConfirmButton->isVisible())
        return;
    const auto bounds = headerConfirmButton->getBounds().toFloat();
    const float s = 0.5f * bounds.getHeight() / BrowserIcons::boxUnits;
    const auto box = browserCentredIconBox(bounds, s);
    g.setColour(findSchemeColour(*this, SchemeColourId::textPrimary));
    BrowserIcons::drawArrowDownToLine(g, box.x, box.y, s, BrowserIcons::iconStroke(s));
}

juce::AttributedString UnifiedBrowserOverlay::makeProvenanceWarningText()
{
    juce::AttributedString text;
    text.setJustification(juce::Justification::left);
    text.setWordWrap(juce::AttributedString::byWord);
    text.append(provenanceText, Fonts::fontBody(*this), findSchemeColour(*this, SchemeColourId::textPrimary));
    return text;
}

int UnifiedBrowserOverlay::getProvenanceWarningHeight(int width)
{
    // Zero when there is no warning or no width, so the info rows start right at the header.
    if (width < 1 || provenanceText.isEmpty())
        return 0;
    juce::TextLayout layout;
    layout.createLayout(makeProvenanceWarningText(), static_cast<float>(width));
    // The AUTHOR row starts 6 pixels below the warning, which is drawn 8 pixels down.
    return static_cast<int>(std::ceil(layout.getHeight())) + 14;
}

void UnifiedBrowserOverlay::reapplyColors(const ColorScheme& scheme)
{
    // The same thumb colour goes to every column and to the description viewport.
    const auto thumb = browserScrollBarColour(scheme);
    for (auto& column : columns)
        column.getViewport().getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, thumb);
    if (descriptionViewport != nullptr)
        descriptionViewport->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, thumb);
}

void UnifiedBrowserOverlay::setScrollBarColour(juce::Component* component, const ColorScheme& scheme)
{
    if (component == nullptr)
        return;
    // Searches the children recursively and recolours each ScrollBar it finds; a scroll bar's own
    // children are not searched.
    for (auto* child : component->getChildren())
    {
        if (auto* bar = dynamic_cast<juce::ScrollBar*>(child))
            bar->setColour(juce::ScrollBar::thumbColourId, browserScrollBarColour(scheme));
        else
            setScrollBarColour(child, scheme);
    }
}
