// The editor's side of the settings overlay: building and wiring it, opening and closing it,
// and the settings button's download badge that follows the update check.
#include "gui/editor/KorvelZQRMivoEditor.h"

#include "gui/overlays/settings/SettingsOverlay.h"
#include "gui/platform/MillisecondClock.h"
#include "gui/widgets/SettingsButton.h"
#include "gui/widgets/XYPadComponent.h"
#include "plugin/processor/PluginProcessor.h"

void KorvelZQRMivoEditor::createSettingsOverlay()
{
    // The overlay is built with the processor's parameter state and the processor itself, and its
    // callbacks are routed back to this editor.
    settingsOverlay = std::make_unique<SettingsOverlay>(processor.apvts, processor);
    settingsOverlay->onClose = [this] { settingsClosed(); };
    settingsOverlay->onShowTutorial = [this] { builtInTutorialRequested(); };
    settingsOverlay->onShowAbout = [this] { aboutRequested(); };
    // "Reset window size" returns the editor to its default width and height.
    settingsOverlay->onResetWindowSize = [this] { setSize(defaultWidth, defaultHeight); };

    // The pad is handed over only if it exists. Its animation switch starts from the processor's
    // stored setting.
    if (xyPad != nullptr)
    {
        settingsOverlay->setXYPad(xyPad.get());
        xyPad->getAnimation().setAnimationEnabled(processor.xyMapAnimation.load());
    }
    // It is added hidden, and setSettingsOpen shows it.
    guiRoot.addChildComponent(*settingsOverlay);
}

// The badge is refreshed before the callback is hooked, so a result already known shows at once.
// Both handlers hold a SafePointer, so a result that arrives after the editor is gone does
// nothing.
void KorvelZQRMivoEditor::installUpdateCheck()
{
    auto& check = processor.getUpdateCheck();
    refreshSettingsBadge();
    check.onResult =
        [safe = SafePointer<KorvelZQRMivoEditor>(this)](const core::bindings::update::UpdateCheckResult&)
    {
        if (auto* editor = safe.getComponent())
            editor->updateResult();
    };
    if (settingsOverlay != nullptr)
        settingsOverlay->onUpdateNoticeClicked = [safe = SafePointer<KorvelZQRMivoEditor>(this)]
        {
            if (auto* editor = safe.getComponent())
                editor->refreshSettingsBadge();
        };
    // The check's timer starts only after its handlers are in place.
    check.startTimer(core::bindings::update::UpdateCheck::startDelayMs);
}

void KorvelZQRMivoEditor::updateResult()
{
    refreshSettingsBadge();
    // The notice inside the overlay is refreshed only while the overlay is visible, but the badge
    // is refreshed every time.
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->refreshUpdateNotice();
}

void KorvelZQRMivoEditor::refreshSettingsBadge()
{
    if (auto* button = settingsButton.get())
        button->setShowDownloadIcon(processor.getUpdateCheck().shouldShowDownloadIcon());
}

void KorvelZQRMivoEditor::setSettingsOpen(bool open)
{
    if (settingsOverlay == nullptr)
        return;
    if (!open)
    {
        settingsOverlay->close();
        return;
    }

    // The mask is raised first, and the overlay is then raised with focus, so the overlay ends up
    // above the mask.
    if (settingsMask != nullptr)
    {
        settingsMask->setVisible(true);
        settingsMask->toFront(false);
    }
    settingsOverlay->reapplyColors();
    settingsOverlay->refreshAllStates();
    settingsOverlay->setVisible(true);
    settingsOverlay->toFront(true);
    // The overlay records the time at which it was opened, read from MillisecondClock.
    settingsOverlay->shownAtMs = MillisecondClock::now();
    settingsOverlay->watchPressesOutside();
}

void KorvelZQRMivoEditor::settingsClosed()
{
    // This runs as the overlay's onClose, so it is reached however the overlay closes, including
    // through setSettingsOpen(false).
    if (settingsMask != nullptr)
        settingsMask->setVisible(false);
    if (auto* button = settingsButton.get())
        button->setOpen(false);
    // Escape, the cross or an outside press: the keys go back to the editor's own shortcuts.
    if (getWantsKeyboardFocus() && isShowing())
        grabKeyboardFocus();
}

void KorvelZQRMivoEditor::refreshSettingsTempo()
{
    if (settingsOverlay != nullptr)
        settingsOverlay->refreshTempoDisplay();
}

// The About card opens over the settings overlay, which stays open under it.
void KorvelZQRMivoEditor::aboutRequested()
{
    showAboutOverlay();
}

void KorvelZQRMivoEditor::builtInTutorialRequested()
{
    // Unlike the About card, the tutorial takes the place of the settings overlay instead of
    // opening over it.
    if (settingsOverlay != nullptr)
        settingsOverlay->close();
    showBuiltInTutorial();
}
