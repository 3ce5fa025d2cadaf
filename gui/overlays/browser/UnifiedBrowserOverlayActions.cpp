/*
 * Runs the browser's eight action buttons. wireActionButtons binds each click to a handler, and
 * updateActionButtonStates enables each button from the picked column paths, the selected item,
 * the current item and whether the favourites view is shown. The handlers share that state
 * (columnPaths, selectedItemName and selectedItemFolder, userPickedFolder, deleteConfirmPending).
 * They pass the real work to dataSource, either directly (save, delete, favourite, randomize) or
 * through the header editor (Save As, New Folder, rename). After a change the source is rescanned,
 * the affected column is relisted, and button states and the info panel are derived again.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

#include "managers/browser/BrowserFiles.h"

// The eight action buttons: when each is enabled and what it asks of the data source.

namespace
{
bool actionsIsFactoryPath(const juce::String& path)
{
    return browserfiles::isFactoryPath(path);
}

juce::String actionsKeyFor(const juce::String& folder, const juce::String& name)
{
    // Joins folder and name with '/': folder "Drums/Kits" and name "Tight" give
    // "Drums/Kits/Tight". An empty folder gives the bare name, so top-level items are keyed by
    // name alone.
    return folder.isEmpty() ? name : folder + "/" + name;
}
} // namespace

void UnifiedBrowserOverlay::wireActionButtons()
{
    openButton.onClick = [this] { openClicked(); };
    saveButton.onClick = [this] { saveClicked(); };
    saveAsButton.onClick = [this] { onSaveAsClicked(); };
    renameButton.onClick = [this] { renameClicked(); };
    newFolderButton.onClick = [this] { newFolderClicked(); };
    deleteButton.onClick = [this] { deleteClicked(); };
    favoriteButton.onClick = [this] { favoriteClicked(); };
    randomizeButton.onClick = [this] { randomizeClicked(); };
}

juce::String UnifiedBrowserOverlay::deepestSelectedFolder() const
{
    // Scans from the last column back, so the rightmost non-empty path wins: paths {"A", "A/B",
    // ""} give "A/B". The result is empty when nothing is picked.
    for (int k = columnCount - 1; k >= 0; --k)
        if (columnPaths[(size_t)k].isNotEmpty())
            return columnPaths[(size_t)k];
    return {};
}

int UnifiedBrowserOverlay::selectionDepth() const
{
    // Counts the columns up to and including the deepest non-empty path: {"A", "A/B", ""} gives 2,
    // and no pick gives 0. Callers clamp this with jmin(..., 2) to get a column index.
    for (int k = columnCount - 1; k >= 0; --k)
        if (columnPaths[(size_t)k].isNotEmpty())
            return k + 1;
    return 0;
}

bool UnifiedBrowserOverlay::isFactoryEntry(const juce::String& name, const juce::String& folder) const
{
    // Either test is enough: the source can flag the item itself, or its folder can lie in factory
    // content.
    return dataSource->isFactoryItem(name, folder) || actionsIsFactoryPath(folder);
}

juce::String UnifiedBrowserOverlay::selectedFavoriteKey() const
{
    return actionsKeyFor(selectedItemFolder, selectedItemName);
}

void UnifiedBrowserOverlay::updateActionButtonStates()
{
    if (dataSource == nullptr)
        return;

    const auto deepest = deepestSelectedFolder();
    const bool deepestFactory = deepest.isNotEmpty() && actionsIsFactoryPath(deepest);
    const auto currentName = dataSource->getCurrentItemName();
    const auto currentCategory = dataSource->getCurrentItemCategory();
    const bool itemSelected = selectedItemName.isNotEmpty();

    // Save needs a named current item that is neither flagged as factory nor in a factory folder.
    // saveClicked also diverts these cases to Save As.
    saveButton.setEnabled(currentName.isNotEmpty() &&
                          !dataSource->isFactoryItem(currentName, currentCategory) &&
                          !actionsIsFactoryPath(currentCategory));
    saveAsButton.setEnabled(true);
    // A folder can be added only while the third column path is empty, and never inside factory
    // content or in the favourites view.
    newFolderButton.setEnabled(columnPaths[2].isEmpty() && !deepestFactory && !favouritesView);

    if (itemSelected)
    {
        const bool editable = !isFactoryEntry(selectedItemName, selectedItemFolder) && !deepestFactory;
        deleteButton.setEnabled(editable);
        renameButton.setEnabled(editable);
    }
    else
    {
        // The folder DELETE acts on: the same column paths the action reads.
        const bool folderEditable = deepest.isNotEmpty() && !deepestFactory;
        deleteButton.setEnabled(folderEditable);
        // In the favourites view a folder can still be deleted but not renamed.
        renameButton.setEnabled(folderEditable && !favouritesView);
    }

    openButton.setEnabled(itemSelected);
    favoriteButton.setEnabled(itemSelected);

    // Any refresh of the states disarms a pending two-press delete, so the next DELETE press
    // starts again at the arming step.
    if (deleteConfirmPending)
    {
        deleteConfirmPending = false;
        repaint();
    }
}

void UnifiedBrowserOverlay::openClicked()
{
    openSelectedItem();
}

void UnifiedBrowserOverlay::saveClicked()
{
    hideHeaderEditor();
    if (dataSource == nullptr)
        return;

    const auto name = dataSource->getCurrentItemName();
    const auto category = dataSource->getCurrentItemCategory();
    // Factory content, an unnamed state, and a file the source cannot name for sure are
    // saved under a name the user gives.
    if (name.isEmpty() || isFactoryEntry(name, category) || !dataSource->canSaveCurrentItemInPlace())
    {
        onSaveAsClicked();
        return;
    }

    // States are refreshed whether the save worked or not. Only a success shows the saved flash,
    // which the timer ends after savedFlashMs.
    const bool ok = dataSource->saveItem();
    updateActionButtonStates();
    if (!ok)
        return;

    savedFlash = true;
    startTimer(savedFlashMs);
    refreshModifiedMarker();
    repaint();
}

// Save As and New Folder aim at the deepest folder the user picked that is not factory
// content; with none they aim at the top level.
int UnifiedBrowserOverlay::deepestWritablePickedColumn() const
{
    // If the user has not picked a folder, the root is the target even when column paths are set.
    if (!userPickedFolder)
        return -1;
    for (int k = columnCount - 1; k >= 0; --k)
        if (const auto& path = columnPaths[(size_t)k]; path.isNotEmpty() && !actionsIsFactoryPath(path))
            return k;
    return -1;
}

void UnifiedBrowserOverlay::onSaveAsClicked()
{
    if (dataSource == nullptr)
        return;

    const int picked = deepestWritablePickedColumn();
    const auto target = picked < 0 ? juce::String() : columnPaths[(size_t)picked];
    // The editor column is the one after the picked folder, clamped to the last column. With
    // columnCount 3, a pick of 1 gives 2, a pick of 2 stays 2, and no pick gives 0.
    showHeaderEditor(headerSaveAs, target.isEmpty() ? "Save to root..." : "Save to " + target + "...", target,
                     picked < 0 ? 0 : juce::jmin(picked + 1, columnCount - 1), {}, {});
}

void UnifiedBrowserOverlay::newFolderClicked()
{
    if (dataSource == nullptr)
        return;

    const int picked = deepestWritablePickedColumn();
    // No folder below the third level.
    if (picked == columnCount - 1)
        return;
    const auto target = picked < 0 ? juce::String() : columnPaths[(size_t)picked];
    // With no pick, picked + 1 is 0, so the new folder goes into column 0 at the root.
    showHeaderEditor(headerNewFolder,
                     target.isEmpty() ? "New folder in root..." : "New folder in " + target + "...", target,
                     picked + 1, {}, {});
}

void UnifiedBrowserOverlay::renameClicked()
{
    if (dataSource == nullptr)
        return;

    if (selectedItemName.isNotEmpty())
    {
        if (isFactoryEntry(selectedItemName, selectedItemFolder))
            return;
        // The item's column is the selection depth clamped to 2, the same index deleteClicked
        // relists.
        showHeaderEditor(headerRenameItem, selectedItemName, selectedItemFolder,
                         juce::jmin(selectionDepth(), 2), selectedItemName, selectedItemFolder);
        return;
    }

    // With no item selected, the deepest non-factory folder is renamed. A factory path is skipped
    // and does not stop the walk.
    for (int k = columnCount - 1; k >= 0; --k)
    {
        const auto& path = columnPaths[(size_t)k];
        if (path.isEmpty() || actionsIsFactoryPath(path))
            continue;
        // Splits at the last '/': "A/B/C" gives name "C" and parent "A/B". A path ending in '/'
        // would leave the name empty, so the whole path is used instead.
        auto name = path.fromLastOccurrenceOf("/", false, false);
        if (name.isEmpty())
            name = path;
        const auto parent =
            path.containsChar('/') ? path.upToLastOccurrenceOf("/", false, false) : juce::String();
        renameFolderPath = path;
        showHeaderEditor(headerRenameFolder, name, parent, k, name, parent);
        return;
    }
}

// The first press arms DELETE (drawn in its warning colour); only the next press deletes.
bool UnifiedBrowserOverlay::armDeleteOnFirstPress()
{
    // A second press clears the arm and returns false, which tells the caller to go ahead with the
    // delete.
    if (deleteConfirmPending)
    {
        deleteConfirmPending = false;
        return false;
    }
    deleteConfirmPending = true;
    repaint();
    return true;
}

void UnifiedBrowserOverlay::relistAfterChange(int column, const juce::String& selectName)
{
    // The rescan comes first so the relisting sees the change. In the favourites view the whole
    // favourites list is rebuilt instead of one column.
    dataSource->rescan();
    if (favouritesView)
        showFavoritesView();
    else
        refreshColumnInPlace(column, selectName);
    updateActionButtonStates();
    updateInfoPanel();
}

void UnifiedBrowserOverlay::deleteClicked()
{
    hideHeaderEditor();
    if (dataSource == nullptr)
        return;

    if (selectedItemName.isNotEmpty())
    {
        // Factory items are never deleted. The first press only arms the button and returns.
        if (isFactoryEntry(selectedItemName, selectedItemFolder) || armDeleteOnFirstPress())
            return;

        const auto key = selectedFavoriteKey();
        // The key goes only with its file: a delete that failed leaves a favourite that works.
        if (dataSource->deleteItem(selectedItemName, selectedItemFolder))
            if (auto* store = dataSource->getFavoritesStore(); store != nullptr && store->isFavorite(key))
                store->removeFavorite(key);
        // The selection is cleared whether or not the delete succeeded.
        selectedItemName = {};
        selectedItemFolder = {};

        relistAfterChange(juce::jmin(selectionDepth(), 2), {});
        repaint();
        return;
    }

    const auto folder = deepestSelectedFolder();
    if (folder.isEmpty() || actionsIsFactoryPath(folder) || armDeleteOnFirstPress())
        return;

    dataSource->deleteFolder(folder);
    // Clears each column path equal to the deleted folder or inside it, and empties the column to
    // its right. The "/" suffix keeps folder "Drum" from matching "Drums".
    for (int k = 0; k < columnCount; ++k)
    {
        auto& path = columnPaths[(size_t)k];
        if (path != folder && !path.startsWith(folder + "/"))
            continue;
        path = {};
        if (k + 1 < columnCount)
            columns[(size_t)(k + 1)].clear();
    }

    dataSource->rescan();
    // After pruning, selectionDepth counts the picked columns that survive, which is the index of
    // the first cleared column to refresh.
    refreshColumnInPlace(selectionDepth(), {});
    updateActionButtonStates();
    updateInfoPanel();
    repaint();
}

void UnifiedBrowserOverlay::favoriteClicked()
{
    hideHeaderEditor();
    if (dataSource == nullptr || selectedItemName.isEmpty())
        return;
    auto* store = dataSource->getFavoritesStore();
    if (store == nullptr)
        return;

    // Toggles by the folder/name key, then repaints every column's rows so they show the new
    // favourite state.
    store->toggleFavorite(selectedFavoriteKey());
    if (favouritesView)
        showFavoritesView();
    for (auto& column : columns)
        column.getListContent().repaint();
    updateActionButtonStates();
    repaint();
}

void UnifiedBrowserOverlay::randomizeClicked()
{
    hideHeaderEditor();
    if (dataSource != nullptr && dataSource->supportsRandomize())
        dataSource->randomize();
    // Brings the overlay back to the front and also asks for keyboard focus.
    toFront(true);
}
