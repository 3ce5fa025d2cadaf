#include "gui/overlays/browser/UnifiedBrowserOverlay.h"

// The name editor, the info panel, the favourites view and the action buttons' states build
// on these; until they land the browser has no name editor, info edit or favourites list to
// manage, and only the pending DELETE needs disarming.

void UnifiedBrowserOverlay::hideHeaderEditor()
{
    headerEditorMode = headerNone;
}

void UnifiedBrowserOverlay::exitInfoEditMode()
{
    infoEditMode = false;
}

void UnifiedBrowserOverlay::updateInfoPanel() {}

void UnifiedBrowserOverlay::showFavoritesView() {}

void UnifiedBrowserOverlay::updateActionButtonStates()
{
    deleteConfirmPending = false;
}
