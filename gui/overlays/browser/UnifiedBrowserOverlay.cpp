/*
 * Implements the browser overlay's navigation and lifecycle. showWithDataSource resets the
 * columns, the selection and the favourites view for a new source. navigateToCurrentItem then
 * lists column 0 and, when the current item lies in a category, column 1 with that item
 * highlighted. The callbacks set up in wireColumn route column presses to folderSelected,
 * itemSelected and the related handlers. These keep columnPaths (the folder each column has
 * opened), the selected item and activeColumn in step, then update the action buttons and the info
 * panel. While the overlay shows, a ClickOutsideDetector on the parent closes it on outside
 * presses.
 */
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

#include "gui/look/MivoLookAndFeel.h"
#include "gui/platform/MillisecondClock.h"

#include <map>
#include <set>

namespace
{
// A favourite key's folder: the part before its last "/", empty at the top level.
juce::String overlayFavoriteFolderOf(const juce::String& key)
{
    // juce::String::upToLastOccurrenceOf returns the whole string when "/" is missing, hence the
    // check. Example: "Drums/Kick" gives "Drums", and "Kick" gives empty.
    return key.containsChar('/') ? key.upToLastOccurrenceOf("/", false, false) : juce::String();
}

juce::String overlayFavoriteNameOf(const juce::String& key)
{
    // fromLastOccurrenceOf returns the whole string when "/" is missing, so both "Kick" and
    // "Drums/Kick" give "Kick".
    return key.fromLastOccurrenceOf("/", false, false);
}
} // namespace

void UnifiedBrowserOverlay::ClickOutsideDetector::mouseDown(const juce::MouseEvent& event)
{
    // The detector can still get presses after hiding, until visibilityChanged removes it.
    if (!overlay.isVisible())
        return;
    // Unsigned on purpose: the counter wraps after 49 days and the difference stays right.
    if (static_cast<juce::uint32>(MillisecondClock::now() - overlay.shownAtMs) < clickOutsideGraceMs)
        return;
    // Presses on the overlay itself or any of its descendants belong to the browser and never
    // close it.
    if (auto* pressed = event.eventComponent; pressed == &overlay || overlay.isParentOf(pressed))
        return;
    overlay.closeBrowser();
}

UnifiedBrowserOverlay::UnifiedBrowserOverlay()
{
    // The browser takes the keys (Escape, the arrows); its buttons must not, or Return would
    // click a focused DELETE again.
    setWantsKeyboardFocus(true);

    closeButton.onClick = [this] { closeBrowser(); };
    addAndMakeVisible(closeButton);

    // With all four colours transparent, the framework draws no fill, text or outline for these
    // buttons.
    for (auto* button : getActionButtons())
    {
        // The framework's look strokes a button's outline in the combo box's outline colour.
        for (const int id : {int(juce::TextButton::buttonColourId), int(juce::TextButton::buttonOnColourId),
                             int(juce::TextButton::textColourOffId), int(juce::ComboBox::outlineColourId)})
            button->setColour(id, juce::Colours::transparentBlack);
        // Clicking a button leaves keyboard focus on the overlay, which handles the keys.
        button->setWantsKeyboardFocus(false);
        button->setMouseClickGrabsKeyboardFocus(false);
        addAndMakeVisible(*button);
    }

    // Any toggle press cancels an open name editor first, so no half-typed name survives a mode
    // change.
    keepOpenToggle.onToggle = [this](bool)
    {
        hideHeaderEditor();
        repaint();
    };
    favoritesToggle.onToggle = [this](bool on)
    {
        hideHeaderEditor();
        favouritesView = on;
        if (on)
        {
            showFavoritesView();
        }
        else
        {
            // Leaving the favourites view drops the factory prefix from every column and lists the
            // source's current item again.
            for (auto& column : columns)
                column.showFactoryPrefix = false;
            navigateToCurrentItem();
        }
        repaint();
    };
    addAndMakeVisible(keepOpenToggle);
    addAndMakeVisible(favoritesToggle);

    for (auto& column : columns)
        addAndMakeVisible(column);

    infoEditButton.onClick = [this] { infoEditClicked(); };
    addChildComponent(infoEditButton);
    wireActionButtons();

    // Each column's callbacks capture its index by value, so the handlers know which column fired.
    for (int k = 0; k < columnCount; ++k)
        wireColumn(k);
}

UnifiedBrowserOverlay::~UnifiedBrowserOverlay()
{
    stopTimer();
    stopListeningOutside();
}

std::array<juce::TextButton*, BrowserLayout::actionButtonCount> UnifiedBrowserOverlay::getActionButtons()
{
    return {&openButton,      &saveButton,   &saveAsButton,   &renameButton,
            &newFolderButton, &deleteButton, &favoriteButton, &randomizeButton};
}

void UnifiedBrowserOverlay::wireColumn(int k)
{
    auto& column = columns[(size_t)k];
    column.onFolderSelected = [this, k](const juce::String& name, const BrowserColumn::Item&)
    { folderSelected(k, name); };
    column.onFolderDeselected = [this, k] { folderDeselected(k); };
    column.onItemSelected = [this, k](const juce::String& name, const BrowserColumn::Item& row)
    { itemSelected(k, name, row); };
    column.onItemDeselected = [this, k]
    {
        // itemDeselected and emptyClicked take no index, so the active column is set here before
        // they run.
        activeColumn = k;
        itemDeselected();
    };
    column.onItemDoubleClicked = [this, k](const juce::String& name, const BrowserColumn::Item& row)
    { itemDoubleClicked(k, name, row); };
    column.onEmptyClick = [this, k]
    {
        activeColumn = k;
        emptyClicked();
    };
}

void UnifiedBrowserOverlay::showWithDataSource(FileMenuDataSource* source)
{
    userPickedFolder = false;
    for (int k = 0; k < columnCount; ++k)
    {
        columns[(size_t)k].clear();
        columnPaths[(size_t)k] = {};
    }
    // Runs before the selection is cleared, while it still names the item an info edit belongs to.
    exitInfoEditMode();
    selectedItemName = {};
    selectedItemFolder = {};
    deleteConfirmPending = false;

    dataSource = source;
    randomizeButton.setVisible(source != nullptr && source->supportsRandomize());

    auto* store = source != nullptr ? source->getFavoritesStore() : nullptr;
    for (auto& column : columns)
        column.favoritesStore = store;
    // Runs once per show, against the new source's store, before any column lists favourites.
    pruneStaleFavorites();

    favouritesView = false;
    favoritesToggle.isOn = false;
    favoritesToggle.repaint();

    navigateToCurrentItem();

    if (auto* look = dynamic_cast<MivoLookAndFeel*>(&getLookAndFeel()))
        reapplyColors(look->getAppliedScheme());

    // RANDOMIZE may have come or gone: its slot is laid out only while it shows.
    resized();
    setVisible(true);
    toFront(true);
    repaint();

    // Starts the grace period in which the press that opened the browser is ignored.
    shownAtMs = MillisecondClock::now();
    if (auto* parent = getParentComponent())
    {
        // Removing first keeps repeated shows from registering the detector twice. Passing true
        // makes it hear presses on all of the parent's children as well.
        parent->removeMouseListener(&clickOutsideDetector);
        parent->addMouseListener(&clickOutsideDetector, true);
    }
}

// Keys whose item is gone (deleted, moved or renamed outside the browser) are dropped, each
// folder listed once. A source whose top level lists nothing has lost its data folder, not
// its favourites: then nothing is dropped.
void UnifiedBrowserOverlay::pruneStaleFavorites()
{
    if (dataSource == nullptr)
        return;
    auto* store = dataSource->getFavoritesStore();
    if (store == nullptr)
        return;

    // A cache of non-folder names per folder, so each folder is listed at most once however many
    // keys point into it.
    std::map<juce::String, std::set<juce::String>> itemNamesByFolder;
    const auto itemNamesIn = [this,
                              &itemNamesByFolder](const juce::String& folder) -> const std::set<juce::String>&
    {
        if (const auto found = itemNamesByFolder.find(folder); found != itemNamesByFolder.end())
            return found->second;
        std::set<juce::String> names;
        for (const auto& item : dataSource->getItemsAt(folder))
            if (!item.isFolder)
                names.insert(item.name);
        // emplace returns the new entry. A reference into a std::map stays valid across later
        // inserts, so the returned set remains usable.
        return itemNamesByFolder.emplace(folder, std::move(names)).first->second;
    };

    const auto rootItems = dataSource->getItemsAt({});
    if (rootItems.empty())
        return;
    // Seeds the top level from the listing already fetched, so getItemsAt({}) is not called again.
    auto& rootNames = itemNamesByFolder[juce::String()];
    for (const auto& item : rootItems)
        if (!item.isFolder)
            rootNames.insert(item.name);

    // Example: "Drums/Kick" is kept only if "Drums" lists a non-folder item named "Kick".
    store->retainFavorites(
        [&itemNamesIn](const juce::String& key)
        { return itemNamesIn(overlayFavoriteFolderOf(key)).count(overlayFavoriteNameOf(key)) > 0; });
}

void UnifiedBrowserOverlay::navigateToCurrentItem()
{
    if (dataSource == nullptr)
        return;

    clearSelectionForRelisting();

    const auto rootItems = dataSource->getItemsAt({});
    const auto category = dataSource->getCurrentItemCategory();
    const auto name = dataSource->getCurrentItemName();

    columns[0].folderPath = {};
    // Column 0 highlights the current item only when it lies at the top level; otherwise column 1
    // shows it.
    columns[0].setItems(rootItems, category.isEmpty() ? name : juce::String(), {});

    if (category.isNotEmpty())
    {
        columnPaths[0] = category;
        columns[1].folderPath = category;
        columns[1].setItems(dataSource->getItemsAt(category), name, {});
    }

    if (name.isNotEmpty())
    {
        selectedItemName = name;
        selectedItemFolder = category;
    }

    if (category.isNotEmpty())
    {
        columns[2].clear();
    }
    else
    {
        columns[1].clear();
        columns[2].clear();
    }

    // Keyboard moves start in the column that holds the current item.
    activeColumn = category.isEmpty() ? 0 : 1;
    // highlightedRow is negative when nothing in that column matched, and then no scroll happens.
    if (const int row = columns[(size_t)activeColumn].highlightedRow(); row >= 0)
        columns[(size_t)activeColumn].scrollRowIntoView(row);

    refreshModifiedMarker();
    updateActionButtonStates();
    updateInfoPanel();
}

// An info edit belongs to the item it was started on: stored before the selection moves.
void UnifiedBrowserOverlay::clearSelectionForRelisting()
{
    exitInfoEditMode();
    for (auto& path : columnPaths)
        path = {};
    selectedItemName = {};
    selectedItemFolder = {};
}

void UnifiedBrowserOverlay::folderSelected(int k, const juce::String& name)
{
    activeColumn = k;
    hideHeaderEditor();
    exitInfoEditMode();
    userPickedFolder = true;
    if (dataSource == nullptr)
        return;

    // Example: if column 0 opened "Drums" and "Acoustic" is picked in column 1, the path becomes
    // "Drums/Acoustic".
    const auto& parentPath = k == 0 ? juce::String() : columnPaths[(size_t)(k - 1)];
    const auto fullPath = parentPath.isEmpty() ? name : parentPath + "/" + name;
    columnPaths[(size_t)k] = fullPath;

    // The last column has no next column to fill, so picking a folder there only records its path.
    if (k < columnCount - 1)
    {
        // Deeper columns belonged to the previous pick, so their paths and listings go before the
        // new folder is listed.
        for (int j = k + 1; j < columnCount; ++j)
        {
            columnPaths[(size_t)j] = {};
            columns[(size_t)j].clear();
        }
        auto& next = columns[(size_t)(k + 1)];
        next.folderPath = fullPath;
        next.setItems(dataSource->getItemsAt(fullPath), {}, {});
    }

    selectedItemName = {};
    selectedItemFolder = {};
    // A folder pick clears the item highlight in every column, since no item stays selected.
    for (auto& column : columns)
    {
        column.selectedItemName = {};
        column.getListContent().repaint();
    }
    updateActionButtonStates();
    updateInfoPanel();
}

void UnifiedBrowserOverlay::folderDeselected(int k)
{
    activeColumn = k;
    hideHeaderEditor();
    exitInfoEditMode();
    columnPaths[(size_t)k] = {};
    for (int j = k + 1; j < columnCount; ++j)
    {
        columnPaths[(size_t)j] = {};
        columns[(size_t)j].clear();
    }
    selectedItemName = {};
    selectedItemFolder = {};
    updateActionButtonStates();
    updateInfoPanel();
}

// In the favourites view the pressed row's own path names its folder: two favourites of the
// same name in different folders stay apart.
juce::String UnifiedBrowserOverlay::folderForItemIn(int k, const juce::String& name,
                                                    const BrowserColumn::Item& row) const
{
    // Only column 0 in the favourites view mixes items from several folders; every other column
    // lies in the folder the previous column opened.
    if (favouritesView && k == 0)
    {
        if (!row.isFolder && row.name == name && row.path.isNotEmpty())
            return overlayFavoriteFolderOf(row.path);
        // Used when the row does not match the pressed name or carries no path.
        return selectedItemFolder;
    }
    return k == 0 ? juce::String() : columnPaths[(size_t)(k - 1)];
}

void UnifiedBrowserOverlay::itemSelected(int k, const juce::String& name, const BrowserColumn::Item& row)
{
    activeColumn = k;
    hideHeaderEditor();
    exitInfoEditMode();
    selectedItemName = name;
    selectedItemFolder = folderForItemIn(k, name, row);

    // The loop starts at k because an item, unlike a folder, opens nothing in its own column.
    for (int j = k; j < columnCount; ++j)
        columnPaths[(size_t)j] = {};
    for (int j = k + 1; j < columnCount; ++j)
        columns[(size_t)j].clear();
    // Column k keeps its own highlight; every other column drops its highlight.
    for (int j = 0; j < columnCount; ++j)
    {
        if (j == k)
            continue;
        columns[(size_t)j].selectedItemName = {};
        columns[(size_t)j].getListContent().repaint();
    }
    updateActionButtonStates();
    updateInfoPanel();
}

void UnifiedBrowserOverlay::itemDeselected()
{
    hideHeaderEditor();
    exitInfoEditMode();
    selectedItemName = {};
    selectedItemFolder = {};
    updateActionButtonStates();
    updateInfoPanel();
}

void UnifiedBrowserOverlay::itemDoubleClicked(int k, const juce::String& name, const BrowserColumn::Item& row)
{
    activeColumn = k;
    // Skips the info-edit exit that itemSelected does; openSelectedItem relists through
    // navigateToCurrentItem, which ends any info edit.
    selectedItemName = name;
    selectedItemFolder = folderForItemIn(k, name, row);
    openSelectedItem();
}

void UnifiedBrowserOverlay::emptyClicked()
{
    hideHeaderEditor();
    exitInfoEditMode();
}

void UnifiedBrowserOverlay::openSelectedItem()
{
    hideHeaderEditor();
    if (dataSource == nullptr || selectedItemName.isEmpty())
        return;
    // What loading reports is not shown here: the columns show whatever is current after it.
    dataSource->loadItem(selectedItemName, selectedItemFolder);
    // The source may now have a different current item, so the columns are relisted from it.
    navigateToCurrentItem();
    if (keepOpenToggle.isOn)
        toFront(true);
    else
        closeBrowser();
}

void UnifiedBrowserOverlay::refreshColumnInPlace(int column, const juce::String& selectName)
{
    if (dataSource == nullptr || column < 0)
        return;
    // The index is clamped: a column past the last refreshes every column. A negative one
    // refreshes nothing.
    const int last = juce::jmin(column, columnCount - 1);
    for (int i = 0; i <= last; ++i)
    {
        const auto folder = i == 0 ? juce::String() : columnPaths[(size_t)(i - 1)];
        auto& target = columns[(size_t)i];
        const auto items = dataSource->getItemsAt(folder);
        // The target column highlights selectName; the columns before it keep their opened folder
        // highlighted, so the path stays visible.
        if (i == column)
            target.setItems(items, selectName, {});
        else
            target.setItems(items, {}, target.selectedFolderName);
    }
}

void UnifiedBrowserOverlay::refreshModifiedMarker()
{
    if (dataSource == nullptr)
        return;
    const auto name = dataSource->getCurrentItemName();
    const auto category = dataSource->getCurrentItemCategory();
    const bool modified = dataSource->isCurrentItemModified();
    // Every column gets the same marker data, since the current item can appear in any of them,
    // including the favourites view.
    for (auto& column : columns)
    {
        column.modifiedName = name;
        column.modifiedCategory = category;
        column.showModified = modified;
        column.getListContent().repaint();
    }
}

void UnifiedBrowserOverlay::closeBrowser()
{
    hideHeaderEditor();
    exitInfoEditMode();
    // Hiding triggers visibilityChanged, which removes the outside-press detector before onClose
    // runs.
    setVisible(false);
    if (onClose)
        onClose();
}

void UnifiedBrowserOverlay::visibilityChanged()
{
    if (!isVisible())
        stopListeningOutside();
}

void UnifiedBrowserOverlay::stopListeningOutside()
{
    if (auto* parent = getParentComponent())
        parent->removeMouseListener(&clickOutsideDetector);
}

bool UnifiedBrowserOverlay::hitTest(int x, int y)
{
    // The whole rectangle counts as hit, so presses on empty parts of the overlay reach it instead
    // of passing through to components behind.
    return getLocalBounds().contains(x, y);
}

void UnifiedBrowserOverlay::mouseDown(const juce::MouseEvent& event)
{
    // Presses reach this handler only when they land on the overlay outside its children. With a
    // name editor open, any press outside the editor and its confirm button cancels it.
    if (headerEditorMode == headerNone)
        return;
    const auto position = event.getEventRelativeTo(this).getPosition();
    if (headerEditor != nullptr && headerEditor->getBounds().contains(position))
        return;
    if (headerConfirmButton != nullptr && headerConfirmButton->getBounds().contains(position))
        return;
    hideHeaderEditor();
}

void UnifiedBrowserOverlay::timerCallback()
{
    // One-shot: the saved flash clears after a single timer period.
    stopTimer();
    savedFlash = false;
    repaint();
}
