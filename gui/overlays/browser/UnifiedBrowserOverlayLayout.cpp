/*
 * Places every child of the browser overlay from one computed layout: the header controls, the
 * name editor when one exists, the left column of action slots, the browser columns, and the info
 * panel's author editor, edit button and description area. The info panel starts below the header
 * plus the provenance warning height, which paintInfoPanel also uses, so the drawn labels and the
 * placed editors share the same rows.
 */
#include "gui/look/Fonts.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

void UnifiedBrowserOverlay::resized()
{
    const auto layout = getLayout();
    const auto bodyFont = Fonts::fontBody(*this);

    keepOpenToggle.font = bodyFont;
    keepOpenToggle.setBounds(layout.keepOpenToggle());
    closeButton.setBounds(layout.closeButton());

    if (headerEditor != nullptr && headerConfirmButton != nullptr)
    {
        headerEditor->setBounds(layout.headerEditor());
        headerConfirmButton->setBounds(layout.headerConfirmButton());
    }

    const auto buttons = getActionButtons();
    // The seven action buttons take slots 0 to 6; slot 7 holds the favourites toggle and slot 8
    // the randomize button, which is placed only while visible.
    for (int i = 0; i < 7; ++i)
        buttons[(size_t)i]->setBounds(layout.leftSlot(i));
    favoritesToggle.font = bodyFont;
    favoritesToggle.setBounds(layout.leftSlot(7));
    if (randomizeButton.isVisible())
        randomizeButton.setBounds(layout.leftSlot(8));

    for (int k = 0; k < columnCount; ++k)
    {
        auto& column = columns[(size_t)k];
        column.setBounds(layout.column(k));
        column.scale = layout.scale;
        // A new scale with unchanged bounds would not resize the list by itself.
        column.resizeListContent();
    }

    const int authorWidth = bodyFont.getStringWidth("AUTHOR");
    const int warn = getProvenanceWarningHeight(layout.columnWidth - 16);
    const int y = layout.headerHeight + warn;
    const int infoLeft = layout.infoLeft;
    const int w = layout.width;
    const int rowH = layout.rowHeight;

    if (infoEditMode && authorEditor != nullptr)
        authorEditor->setBounds(infoLeft + authorWidth + 20, y + 5, w - (infoLeft + authorWidth + 20) - 8,
                                rowH - 7);

    infoEditButton.font = bodyFont;
    infoEditButton.setBounds(infoLeft + 8, y + rowH, w - infoLeft - 16, rowH);

    const int y2 = y + 2 * rowH;
    // A short overlay still gives the description a usable height, past its bottom if need be.
    const int descriptionHeight = layout.height - y2 >= 48 ? layout.height - y2 - 7 : 40;
    // For example, height 300 with y2 200 gives a description 93 high; height 230 with y2 200
    // leaves 30, under 48, so it gets 40.
    const juce::Rectangle<int> descriptionArea(infoLeft + 8, y2, w - infoLeft - 16, descriptionHeight);
    if (infoEditMode && descriptionEditor != nullptr)
    {
        descriptionEditor->setBounds(descriptionArea);
    }
    else if (descriptionViewport != nullptr)
    {
        descriptionViewport->setBounds(descriptionArea);
        // The content height is recomputed once the viewport has its new bounds.
        if (descriptionContent != nullptr)
            descriptionContent->recalcHeight();
    }
}
