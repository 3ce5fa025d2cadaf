#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/overlays/TutorialOverlay.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "gui/overlays/settings/SettingsOverlay.h"
#include "managers/browser/MidiMappingMenuAdapter.h"
#include "managers/browser/PresetMenuAdapter.h"

void KorvelZQRMivoEditor::togglePresetBrowser()
{
    toggleBrowserWith(presetMenuAdapter.get());
}

void KorvelZQRMivoEditor::toggleKitMappingBrowser()
{
    toggleBrowserWith(midiMappingMenuAdapter.get());
}

// The other source's control switches an open browser in place: backdrop and mask stay and
// the browser is not closed in between, so its onClose never runs and the drum icon's light
// has to follow the source here.
void KorvelZQRMivoEditor::toggleBrowserWith(FileMenuDataSource* source)
{
    if (browserOverlay == nullptr || source == nullptr)
        return;
    if (browserOverlay->isVisible() && browserOverlay->getDataSource() == source)
    {
        browserOverlay->closeBrowser();
        return;
    }

    // The browser takes the place of whatever else was open over the controls.
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->close();
    if (tutorialOverlay != nullptr && tutorialOverlay->isVisible())
        tutorialOverlay->setVisible(false);

    browserBackdrop->setVisible(true);
    browserBackdrop->toFront(true);
    browserMask->setVisible(true);
    browserMask->toFront(true);
    browserOverlay->showWithDataSource(source);
    setDrumIconActive(source == midiMappingMenuAdapter.get());
}

void KorvelZQRMivoEditor::browserClosed()
{
    browserBackdrop->setVisible(false);
    browserMask->setVisible(false);
    setDrumIconActive(false);
    showTutorialAfterBrowserClosed();
}

void KorvelZQRMivoEditor::setDrumIconActive(bool active)
{
    // The button repaints on every call; only a change is worth a repaint.
    if (drumIconButton != nullptr && drumIconButton->isActive() != active)
        drumIconButton->setActive(active);
}
