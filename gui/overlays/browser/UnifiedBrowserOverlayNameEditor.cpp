/*
 * A one-line name editor in the header serves four modes: Save As, New Folder, rename item and
 * rename folder. showHeaderEditor records the mode and its targets in the header fields, builds
 * the editor and its OK button, and marks the target column; Return or OK goes to
 * commitHeaderEditor, and Escape to hideHeaderEditor. commitHeaderEditor cleans and checks the
 * name, may ask a replace question that a second Return answers, then hides the editor before
 * passing the name to one commit method per mode. Each commit method writes through dataSource and
 * relists the columns the change touches.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

#include "core/bindings/filesystem/FileNameInputFilter.h"
#include "core/bindings/filesystem/ItemNameRules.h"
#include "gui/look/Fonts.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "managers/browser/BrowserNameRules.h"

// The one-line name editor in the header: Save As, New Folder and the two renames.

namespace
{
// Builds the slash-joined key used for favourites and column paths; an empty folder gives the bare
// name, so ("Bass", "Wob") gives "Bass/Wob" and ("", "Wob") gives "Wob".
juce::String nameEditorKeyFor(const juce::String& folder, const juce::String& name)
{
    return folder.isEmpty() ? name : folder + "/" + name;
}

// Gives the parent part of a slash path, or an empty string at the top level: "A/B/C" gives "A/B",
// and "C" gives "".
juce::String nameEditorParentOf(const juce::String& path)
{
    return path.containsChar('/') ? path.upToLastOccurrenceOf("/", false, false) : juce::String();
}
} // namespace

void UnifiedBrowserOverlay::showHeaderEditor(int mode, const juce::String& initialText,
                                             const juce::String& targetFolder, int column,
                                             const juce::String& oldName, const juce::String& oldFolder)
{
    // Any earlier editor is torn down first, so only one exists and the column marks it left are
    // cleared.
    hideHeaderEditor();

    headerEditorMode = mode;
    headerTargetFolder = targetFolder;
    headerOldName = oldName;
    headerOldFolder = oldFolder;
    headerColumn = column;

    headerEditor = std::make_unique<juce::TextEditor>("NAME");
    headerEditor->setTitle("NAME");
    // The true argument hands ownership of the filter to the editor.
    headerEditor->setInputFilter(new core::bindings::filesystem::FileNameInputFilter(), true);
    for (const int id : {int(juce::TextEditor::backgroundColourId), int(juce::TextEditor::outlineColourId),
                         int(juce::TextEditor::focusedOutlineColourId)})
        headerEditor->setColour(id, juce::Colours::transparentBlack);
    headerEditor->setColour(juce::TextEditor::textColourId,
                            findSchemeColour(*this, SchemeColourId::textPrimary));
    headerEditor->setFont(Fonts::fontTitle(*this));
    headerEditor->setJustification(juce::Justification::centred);
    // Renames start with the old name as editable text; Save As and New Folder start empty, with
    // initialText as a greyed prompt.
    if (mode == headerRenameItem || mode == headerRenameFolder)
        headerEditor->setText(initialText, false);
    else
        // The prompt shows only while nothing is typed.
        headerEditor->setTextToShowWhenEmpty(initialText,
                                             findSchemeColour(*this, SchemeColourId::textInactive));
    // A changed name drops a pending overwrite question.
    headerEditor->onTextChange = [this]
    {
        if (replaceQuestion.isNotEmpty())
        {
            replaceQuestion = {};
            replaceConfirmName = {};
            repaint();
        }
    };

    headerConfirmButton = std::make_unique<juce::TextButton>("OK");
    headerConfirmButton->setColour(juce::TextButton::buttonColourId,
                                   findSchemeColour(*this, SchemeColourId::fill));
    headerConfirmButton->setColour(juce::TextButton::buttonOnColourId,
                                   findSchemeColour(*this, SchemeColourId::fill));
    for (const int id : {int(juce::TextButton::textColourOffId), int(juce::TextButton::textColourOnId),
                         int(juce::ComboBox::outlineColourId)})
        headerConfirmButton->setColour(id, juce::Colours::transparentBlack);
    // The OK button never takes focus, so clicking it leaves the keys with the name editor.
    headerConfirmButton->setWantsKeyboardFocus(false);
    headerConfirmButton->setMouseClickGrabsKeyboardFocus(false);

    headerEditor->onReturnKey = [this] { commitHeaderEditor(); };
    headerConfirmButton->onClick = [this] { commitHeaderEditor(); };
    headerEditor->onEscapeKey = [this] { hideHeaderEditor(); };

    addAndMakeVisible(*headerEditor);
    addAndMakeVisible(*headerConfirmButton);

    // Save As and New Folder mark the whole column as the place the new entry goes; renames mark
    // the row carrying the old name, which the list content paints.
    if (column >= 0 && column < columnCount)
    {
        auto& target = columns[(size_t)column];
        if (mode == headerSaveAs || mode == headerNewFolder)
        {
            target.editTarget = true;
            target.repaint();
        }
        else
        {
            target.editName = oldName;
            target.editIsFolder = mode == headerRenameFolder;
            target.getListContent().repaint();
        }
    }

    // resized places the editor only once both pointers are set, so it runs after they exist;
    // focus is taken only while the editor is showing.
    resized();
    headerEditor->toFront(false);
    headerConfirmButton->toFront(false);
    if (headerEditor->isShowing())
        headerEditor->grabKeyboardFocus();
    repaint();
}

void UnifiedBrowserOverlay::hideHeaderEditor()
{
    // Focus is read before the editor is destroyed, because afterwards it can no longer be told
    // whether the browser should take the keys back.
    const bool editorHadFocus = headerEditor != nullptr && headerEditor->hasKeyboardFocus(true);
    if (headerEditor != nullptr)
    {
        removeChildComponent(headerEditor.get());
        headerEditor.reset();
    }
    if (headerConfirmButton != nullptr)
    {
        removeChildComponent(headerConfirmButton.get());
        headerConfirmButton.reset();
    }

    for (auto& column : columns)
    {
        // Only columns that carry an edit mark are cleared and repainted.
        if (column.editTarget || column.editName.isNotEmpty())
        {
            column.editTarget = false;
            column.editName = {};
            column.repaint();
            column.getListContent().repaint();
        }
    }

    headerEditorMode = headerNone;
    headerColumn = -1;
    replaceQuestion = {};
    replaceConfirmName = {};
    // The browser keeps the keys (Escape, the arrows) once the editor has gone.
    if (editorHadFocus && isShowing())
        grabKeyboardFocus();
    repaint();
}

// Keeps the editor open with all its text selected, so the next keystroke replaces the rejected
// name.
void UnifiedBrowserOverlay::keepHeaderEditorForCorrection()
{
    if (headerEditor == nullptr)
        return;
    headerEditor->selectAll();
    if (headerEditor->isShowing())
        headerEditor->grabKeyboardFocus();
    repaint();
}

void UnifiedBrowserOverlay::commitHeaderEditor()
{
    if (headerEditor == nullptr || dataSource == nullptr)
        return;

    // Separators are removed before trimming; a name that ends up empty closes the editor as a
    // cancel.
    const auto name = core::bindings::filesystem::withoutNameSeparators(headerEditor->getText()).trim();
    if (name.isEmpty())
    {
        hideHeaderEditor();
        return;
    }

    // The header fields are copied because hideHeaderEditor, called before the commit, resets the
    // mode and column.
    const int mode = headerEditorMode;
    const auto targetFolder = headerTargetFolder;
    const auto oldName = headerOldName;
    const auto oldFolder = headerOldFolder;
    const int column = headerColumn;

    // A rename to the unchanged name just closes the editor.
    if ((mode == headerRenameItem || mode == headerRenameFolder) && name == oldName)
    {
        hideHeaderEditor();
        return;
    }

    // The folder the new or renamed entry lands in decides the "[Factory]" rule.
    const auto landsIn = mode == headerRenameItem     ? oldFolder
                         : mode == headerRenameFolder ? nameEditorParentOf(renameFolderPath)
                                                      : targetFolder;
    // A name the rules reject keeps the editor open for correction, with nothing written.
    if (!browsernames::isWritableEntryName(name, landsIn))
    {
        keepHeaderEditorForCorrection();
        return;
    }

    // The first Save As onto an existing name stores it in replaceConfirmName and asks; a second
    // Return with the same text skips the question and saves. For example, "Pad" over an existing
    // "Pad" asks, Return again writes, and typing "Pad2" clears the question through onTextChange.
    if (mode == headerSaveAs && name != replaceConfirmName &&
        browsernames::saveAsWouldReplace(*dataSource, name, targetFolder))
    {
        replaceQuestion = "Replace " + name + "?";
        replaceConfirmName = name;
        keepHeaderEditorForCorrection();
        return;
    }

    // The editor is hidden before the commit runs, so the commit's relisting and repaint see no
    // edit marks.
    hideHeaderEditor();

    switch (mode)
    {
        case headerSaveAs:
            commitSaveAs(name, targetFolder);
            break;
        case headerNewFolder:
            commitNewFolder(name, targetFolder, column);
            break;
        case headerRenameItem:
            commitRenameItem(name, oldName, oldFolder, column);
            break;
        case headerRenameFolder:
            commitRenameFolder(name, column);
            break;
        default:
            break;
    }
}

void UnifiedBrowserOverlay::commitSaveAs(const juce::String& name, const juce::String& targetFolder)
{
    // A pending info edit belongs to the item it was started on, not to the copy.
    exitInfoEditMode();

    // The description comes from the current item's stored metadata, while the author of the copy
    // is set to "User".
    const auto currentName = dataSource->getCurrentItemName();
    const auto currentCategory = dataSource->getCurrentItemCategory();
    const auto description = dataSource->getItemMetadata(currentName, currentCategory).description;
    const auto before = dataSource->getCurrentItemMetadata();

    dataSource->setCurrentItemMetadata("User", description);
    if (!dataSource->saveItemAs(name, targetFolder))
        // Nothing was written: the loaded item keeps what a later save writes.
        dataSource->setCurrentItemMetadata(before.author, before.description);

    dataSource->rescan();
    navigateToCurrentItem();
}

void UnifiedBrowserOverlay::commitNewFolder(const juce::String& name, const juce::String& targetFolder,
                                            int column)
{
    // The rescan runs whether or not the folder was made, so the listing matches what is on disk.
    const bool ok = dataSource->createFolder(name, targetFolder);
    dataSource->rescan();
    if (column < 0 || column >= columnCount)
        return;

    const auto newPath = nameEditorKeyFor(targetFolder, name);
    // The column is relisted from the data source, with the new folder selected only when it was
    // made.
    columns[(size_t)column].setItems(dataSource->getItemsAt(targetFolder), {}, ok ? name : juce::String());
    // A folder that could not be made is never selected: later writes would aim at it.
    if (ok)
    {
        // On success the column path follows the new folder, and the next column lists its
        // contents.
        columnPaths[(size_t)column] = newPath;
        if (column + 1 < columnCount)
        {
            auto& next = columns[(size_t)(column + 1)];
            next.folderPath = newPath;
            next.setItems(dataSource->getItemsAt(newPath), {}, {});
        }
    }

    // The selection is cleared, so the action buttons are updated with no item targeted.
    selectedItemName = {};
    selectedItemFolder = {};
    updateActionButtonStates();
    updateInfoPanel();
}

void UnifiedBrowserOverlay::commitRenameItem(const juce::String& name, const juce::String& oldName,
                                             const juce::String& oldFolder, int column)
{
    const bool ok = dataSource->renameItem(oldName, name, oldFolder);
    if (ok)
    {
        // The favourite entry is renamed only after a successful rename, so its star follows the
        // item.
        if (auto* store = dataSource->getFavoritesStore())
            store->renameFavorite(nameEditorKeyFor(oldFolder, oldName), nameEditorKeyFor(oldFolder, name));
        // The selection follows the item, or OPEN and DELETE would aim at the old name.
        if (selectedItemName == oldName && selectedItemFolder == oldFolder)
            selectedItemName = name;
    }

    // The column is relisted with the new name selected after success, or the old one after
    // failure.
    relistAfterChange(column, ok ? name : oldName);
    refreshModifiedMarker();
}

void UnifiedBrowserOverlay::commitRenameFolder(const juce::String& name, int column)
{
    const auto oldFull = renameFolderPath;
    // The parent part keeps its slash: "Pads/Old" renamed to "New" gives "Pads/New", and a
    // top-level "Old" gives "New".
    const auto newFull =
        oldFull.containsChar('/') ? oldFull.upToLastOccurrenceOf("/", true, false) + name : name;

    const bool ok = dataSource->renameFolder(oldFull, newFull);
    if (ok)
        if (auto* store = dataSource->getFavoritesStore())
            store->renameFolder(oldFull, newFull);

    dataSource->rescan();
    if (column < 0 || column >= columnCount)
        return;
    if (ok)
        columnPaths[(size_t)column] = newFull;

    // Columns 0 through column are relisted from the rescanned data, each from the path of the
    // column before it; the renamed column selects the new name, or the old last segment after
    // failure, and the others keep their selected folder.
    for (int i = 0; i <= column; ++i)
    {
        const auto folder = i == 0 ? juce::String() : columnPaths[(size_t)(i - 1)];
        auto& target = columns[(size_t)i];
        const auto items = dataSource->getItemsAt(folder);
        if (i == column)
            target.setItems(items, {}, ok ? name : oldFull.fromLastOccurrenceOf("/", false, false));
        else
            target.setItems(items, {}, target.selectedFolderName);
    }

    // The next column lists the folder's contents: their paths now run through the new name.
    if (ok && column + 1 < columnCount)
    {
        auto& next = columns[(size_t)(column + 1)];
        next.folderPath = newFull;
        next.setItems(dataSource->getItemsAt(newFull), {}, {});
    }
    refreshModifiedMarker();
    updateActionButtonStates();
}
