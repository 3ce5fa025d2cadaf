/*
 * Shows and edits the selected item's author and description in the browser's info panel.
 * updateInfoPanel reads the item's metadata from the data source, marks factory content read-only,
 * and sets the warning text when the metadata root tag matches a fixed value. It then builds or
 * refreshes a scrolling viewer around word-wrapped description text. infoEditClicked swaps that
 * viewer for two text editors and records which item is being edited. exitInfoEditMode writes
 * changed text back through the source, restores the viewer and destroys the editors. Each step
 * ends in resized(), so the layout follows whatever is shown.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

#include "gui/look/Fonts.h"
#include "gui/look/MivoLookAndFeel.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/overlays/browser/BrowserScrollBarColour.h"
#include "managers/browser/BrowserFiles.h"

#include <cmath>

// The info panel: the selected item's author and description, the full-product warning, and
// the pen that edits author and description in the item's file.

namespace
{
constexpr int infoPanelAuthorLimit = 100;
// The description cap is applied twice: as the editor's input restriction, and by truncating the
// text before saving.
constexpr int infoPanelDescriptionLimit = 1000;
// Compared with the item's metadata root tag to decide whether the warning text is shown.
constexpr const char* infoPanelFullProductRootTag = "KorvelZQR";
} // namespace

const char* const UnifiedBrowserOverlay::provenanceWarning =
    "Preset saved by Korvel ZQR. Its accent channels for all three voices, the fill controls, the "
    "linear-drumming ghost notes and the linear-drumming accent routing are not available in Korvel ZQR "
    "Mivo - this preset will sound different.";

void UnifiedBrowserOverlay::DescriptionContent::paint(juce::Graphics& g)
{
    juce::AttributedString layoutText;
    layoutText.setJustification(juce::Justification::topLeft);
    layoutText.setWordWrap(juce::AttributedString::byWord);
    layoutText.append(text, font, findSchemeColour(*this, SchemeColourId::textHeader));
    juce::TextLayout layout;
    // Lays out at the component's own width, which recalcHeight sets, so the painted text and the
    // measured height agree.
    layout.createLayout(layoutText, static_cast<float>(getWidth()));
    layout.draw(g, getLocalBounds().toFloat());
}

void UnifiedBrowserOverlay::DescriptionContent::recalcHeight()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // A parent narrower than 30 pixels gets a fallback width of 200. Otherwise the content is 10
    // pixels narrower than the parent.
    const int width = parent->getWidth() < 30 ? 200 : parent->getWidth() - 10;
    juce::AttributedString layoutText;
    layoutText.setJustification(juce::Justification::topLeft);
    layoutText.setWordWrap(juce::AttributedString::byWord);
    layoutText.append(text, font, findSchemeColour(*this, SchemeColourId::textHeader));
    juce::TextLayout layout;
    layout.createLayout(layoutText, static_cast<float>(width));
    // The height is never less than the parent's, so short text still fills the view. A 57.2-pixel
    // layout gives ceil(61.2) = 62.
    setSize(width, juce::jmax(parent->getHeight(), static_cast<int>(std::ceil(layout.getHeight() + 4.0f))));
}

void UnifiedBrowserOverlay::updateInfoPanel()
{
    // With no source or no selection, the panel is hidden and the viewer destroyed. The next
    // selection rebuilds the viewer.
    if (dataSource == nullptr || selectedItemName.isEmpty())
    {
        infoShown = false;
        infoAuthor = {};
        infoDescription = {};
        provenanceText = {};
        infoReadOnly = false;
        infoEditButton.setVisible(false);
        if (descriptionViewport != nullptr)
        {
            removeChildComponent(descriptionViewport.get());
            descriptionViewport.reset();
        }
        descriptionContent.reset();
        resized();
        repaint();
        return;
    }

    const auto metadata = dataSource->getItemMetadata(selectedItemName, selectedItemFolder);
    infoAuthor = metadata.author;
    infoDescription = metadata.description;
    provenanceText =
        metadata.rootTag == infoPanelFullProductRootTag ? juce::String(provenanceWarning) : juce::String();
    infoShown = true;
    // Read-only when the source flags the item or its folder starts with the factory prefix. The
    // edit button then draws greyed and ignores presses.
    infoReadOnly = dataSource->isFactoryItem(selectedItemName, selectedItemFolder) ||
                   selectedItemFolder.startsWith(browserfiles::factoryPrefix);
    infoEditButton.enabled = !infoReadOnly;
    infoEditButton.setVisible(true);
    infoEditButton.repaint();
    // While editing, the viewer is left alone so the editors keep their place.
    if (!infoEditMode)
        createDescriptionViewer();
    // The warning moves the rows below it.
    resized();
    repaint();
}

void UnifiedBrowserOverlay::createDescriptionViewer()
{
    // The viewer is built once and reused. Later calls only refresh the font, text, height and
    // scroll position.
    if (descriptionViewport == nullptr)
    {
        descriptionContent = std::make_unique<DescriptionContent>();
        descriptionViewport = std::make_unique<juce::Viewport>();
        // false means the viewport does not delete the content. descriptionContent's unique_ptr
        // owns it.
        descriptionViewport->setViewedComponent(descriptionContent.get(), false);
        descriptionViewport->setScrollBarsShown(true, false);
        descriptionViewport->setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::all);
        if (auto* look = dynamic_cast<MivoLookAndFeel*>(&getLookAndFeel()))
            descriptionViewport->getVerticalScrollBar().setColour(
                juce::ScrollBar::thumbColourId, browserScrollBarColour(look->getAppliedScheme()));
        addAndMakeVisible(*descriptionViewport);
    }

    descriptionContent->font = Fonts::fontBody(*this);
    descriptionContent->text = infoDescription;
    // Measured only after text and font are set, since the height depends on both.
    descriptionContent->recalcHeight();
    descriptionContent->repaint();
    descriptionContent->setTopLeftPosition(0, 0);
    descriptionViewport->setViewPosition(0, 0);
    descriptionViewport->setVisible(!infoEditMode);
    resized();
}

void UnifiedBrowserOverlay::infoEditClicked()
{
    // The button toggles: a press while editing commits the edit and leaves edit mode.
    if (infoEditMode)
    {
        exitInfoEditMode();
        return;
    }
    if (!infoShown || infoReadOnly || dataSource == nullptr)
        return;

    infoEditMode = true;
    infoEditName = selectedItemName;
    infoEditFolder = selectedItemFolder;
    infoEditButton.editing = true;
    infoEditButton.repaint();
    if (descriptionViewport != nullptr)
        descriptionViewport->setVisible(false);

    const auto editorBackground = findSchemeColour(*this, SchemeColourId::fill).darker(0.03f);
    const auto editorOutline = findSchemeColour(*this, SchemeColourId::fillLight).darker(0.06f);
    const auto styleInfoEditor = [&](juce::TextEditor& editor, int textColourId)
    {
        editor.setColour(juce::TextEditor::backgroundColourId, editorBackground);
        editor.setColour(juce::TextEditor::textColourId, findSchemeColour(*this, textColourId));
        editor.setColour(juce::TextEditor::outlineColourId, editorOutline);
        editor.setColour(juce::TextEditor::focusedOutlineColourId, editorOutline);
        editor.setFont(Fonts::fontBody(*this));
    };

    // The editors are created fresh on each entry and destroyed in exitInfoEditMode.
    authorEditor = std::make_unique<juce::TextEditor>("AUTHOR");
    styleInfoEditor(*authorEditor, SchemeColourId::accent);
    authorEditor->setText(infoAuthor, false);
    authorEditor->setInputRestrictions(infoPanelAuthorLimit);
    addAndMakeVisible(*authorEditor);

    descriptionEditor = std::make_unique<juce::TextEditor>("DESCRIPTION");
    descriptionEditor->setMultiLine(true, true);
    descriptionEditor->setReturnKeyStartsNewLine(true);
    descriptionEditor->setIndents(0, 0);
    styleInfoEditor(*descriptionEditor, SchemeColourId::textHeader);
    descriptionEditor->setText(infoDescription, false);
    descriptionEditor->setInputRestrictions(infoPanelDescriptionLimit);
    addAndMakeVisible(*descriptionEditor);

    if (auto* look = dynamic_cast<MivoLookAndFeel*>(&getLookAndFeel()))
        setScrollBarColour(descriptionEditor.get(), look->getAppliedScheme());

    resized();
    repaint();
}

void UnifiedBrowserOverlay::exitInfoEditMode()
{
    if (!infoEditMode)
        return;

    // Written to the item the edit was started on, wherever the selection has gone since.
    if (dataSource != nullptr && infoEditName.isNotEmpty() && !infoReadOnly)
    {
        // A missing editor keeps the old value, so that field counts as unchanged.
        const auto newAuthor = authorEditor != nullptr ? authorEditor->getText().trim() : infoAuthor;
        const auto newDescription =
            descriptionEditor != nullptr
                ? descriptionEditor->getText().trim().substring(0, infoPanelDescriptionLimit)
                : infoDescription;

        // Nothing is written when both fields match the stored values after trimming.
        if (newAuthor != infoAuthor || newDescription != infoDescription)
        {
            if (dataSource->saveItemMetadata(infoEditName, infoEditFolder, newAuthor, newDescription))
            {
                infoAuthor = newAuthor;
                infoDescription = newDescription;
                // If the edited item is also the loaded one, its in-memory metadata is updated too
                // and onChanged is fired.
                if (dataSource->getCurrentItemName() == infoEditName &&
                    dataSource->getCurrentItemCategory() == infoEditFolder)
                {
                    dataSource->setCurrentItemMetadata(newAuthor, newDescription);
                    if (dataSource->onChanged)
                        dataSource->onChanged();
                }
            }
            else
            {
                // Nothing was written: the panel shows what the file holds.
                const auto stored = dataSource->getItemMetadata(infoEditName, infoEditFolder);
                infoAuthor = stored.author;
                infoDescription = stored.description;
            }
        }
    }

    infoEditMode = false;
    infoEditName = {};
    infoEditFolder = {};
    infoEditButton.editing = false;
    infoEditButton.repaint();
    // The viewer is rebuilt only if the panel still shows an item.
    if (infoShown)
        createDescriptionViewer();

    // Each editor is detached from the overlay before its unique_ptr destroys it.
    for (auto* editor : {authorEditor.get(), descriptionEditor.get()})
        if (editor != nullptr)
            removeChildComponent(editor);
    authorEditor.reset();
    descriptionEditor.reset();

    resized();
    repaint();
}
