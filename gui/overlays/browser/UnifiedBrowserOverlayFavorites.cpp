#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

#include "managers/browser/FavoritesListing.h"

// The favourites view: column 0 lists every favourite of the source by name, each row
// carrying its key as path so that a press acts on that favourite's own item.
void UnifiedBrowserOverlay::showFavoritesView()
{
    if (dataSource == nullptr)
        return;

    clearSelectionForRelisting();

    std::vector<FileMenuDataSource::Item> rows;
    if (auto* store = dataSource->getFavoritesStore())
        rows = favoriteslisting::rowsOf(*store);
    else
        rows.push_back({favoriteslisting::placeholderName, {}, false, false, true});

    columns[0].showFactoryPrefix = true;
    columns[0].folderPath = {};
    columns[0].setItems(rows, {}, {});
    columns[1].clear();
    columns[2].clear();

    updateActionButtonStates();
    updateInfoPanel();
}
