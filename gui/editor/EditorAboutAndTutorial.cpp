// The editor's side of the About card and the tutorial card: building them, showing them,
// following the current preset, placing them and giving the focus back when they close.
#include "gui/editor/KorvelZQRMivoEditor.h"

#include "gui/overlays/AboutOverlay.h"
#include "gui/overlays/TutorialOverlay.h"
#include "gui/overlays/settings/SettingsOverlay.h"
#include "plugin/processor/PluginProcessor.h"

#include <cmath>

namespace
{
// This is the smallest fraction of the root's width or height that the card may take. A preset
// asking for less gets this share instead.
constexpr float tutorialMinimumSide = 0.05f;

// A fraction read from a preset file, within limits; one that is not a number takes the
// lower limit.
float tutorialFraction(float value, float lowest)
{
    // jlimit only compares, and every comparison with NaN is false, so without this test a NaN
    // would pass through and reach the int cast.
    if (std::isnan(value))
        return lowest;
    return juce::jlimit(lowest, 1.0f, value);
}

// The 32-bit product truncated toward zero, as the card's geometry has always been figured.
int tutorialPixels(float fraction, float side)
{
    return static_cast<int>(fraction * side);
}
} // namespace

// Width and height take at least the minimum fraction of the root. The origin is then pulled back
// so the card fits inside. Example: root 800x600 with fractions x 0.9, y 0.1, w 0.3, h 0.2 gives w
// 240 and h 120. x is min(720, 560), which is 560, and y is 60, giving {560, 60, 240, 120}.
juce::Rectangle<int> KorvelZQRMivoEditor::tutorialCardBounds(const TutorialBounds& fractions, int rootWidth,
                                                             int rootHeight)
{
    const auto width = static_cast<float>(rootWidth);
    const auto height = static_cast<float>(rootHeight);
    const int w = tutorialPixels(tutorialFraction(fractions.w, tutorialMinimumSide), width);
    const int h = tutorialPixels(tutorialFraction(fractions.h, tutorialMinimumSide), height);
    const int x = std::min(tutorialPixels(tutorialFraction(fractions.x, 0.0f), width), rootWidth - w);
    const int y = std::min(tutorialPixels(tutorialFraction(fractions.y, 0.0f), height), rootHeight - h);
    return {std::max(0, x), std::max(0, y), w, h};
}

void KorvelZQRMivoEditor::createCards()
{
    // The card's previous and next buttons step through the preset list, and do nothing when the
    // processor has no preset manager.
    tutorialOverlay = std::make_unique<TutorialOverlay>();
    tutorialOverlay->onPrevious = [this]
    {
        if (processor.presetManager != nullptr)
            processor.presetManager->loadPreviousPreset();
    };
    tutorialOverlay->onNext = [this]
    {
        if (processor.presetManager != nullptr)
            processor.presetManager->loadNextPreset();
    };
    tutorialOverlay->onClosed = [this] { focusAfterCardClosed(); };
    // Both cards are added hidden. The tutorial card gets its bounds only when it is shown, from
    // the current preset's fractions.
    guiRoot.addChildComponent(*tutorialOverlay);

    // The About card always covers the whole root, and placeAboutCard keeps it that way on resize.
    aboutOverlay = std::make_unique<AboutOverlay>(processor.colorScheme);
    aboutOverlay->setBounds(guiRoot.getLocalBounds());
    aboutOverlay->onClosed = [this] { focusAfterCardClosed(); };
    guiRoot.addChildComponent(*aboutOverlay);
    aboutOverlay->setVisible(false);
    // The settings overlay is only linked to the About card if createSettingsOverlay has already
    // run. Called in the other order, the link stays unset.
    if (settingsOverlay != nullptr)
        settingsOverlay->aboutCard = aboutOverlay.get();
}

void KorvelZQRMivoEditor::showAboutOverlay()
{
    if (aboutOverlay != nullptr)
        aboutOverlay->setVisible(true);
}

void KorvelZQRMivoEditor::showBuiltInTutorial()
{
    if (processor.presetManager == nullptr)
        return;
    // A failed load leaves the current preset, whose own card (if any) shows.
    processor.presetManager->loadPreset(tutorialWelcomePreset, tutorialCategory);
    showTutorialOverlay();
}

// A preset without a tutorial layout hides the card and drops any pending show. A preset with a
// layout stores its fractions, then either shows the card or, while the browser is open, marks it
// pending.
void KorvelZQRMivoEditor::followTutorialPreset()
{
    const auto* presets = processor.presetManager.get();
    if (presets == nullptr)
        return;

    if (!presets->hasTutorialLayout)
    {
        if (tutorialOverlay != nullptr)
        {
            tutorialOverlay->setVisible(false);
            tutorialPending = false;
        }
        return;
    }

    // The fractions are stored only when the card exists. showTutorialOverlay reads them later
    // when it computes the bounds.
    if (tutorialOverlay != nullptr)
        tutorialBounds = {presets->tutorialX, presets->tutorialY, presets->tutorialW, presets->tutorialH};
    if (isBrowserOpen())
        tutorialPending = true;
    else
        showTutorialOverlay();
}

// The card is shown either when a show was deferred, or when the current preset has a layout. The
// second case brings back a card that toggleBrowserWith hid when the browser opened.
void KorvelZQRMivoEditor::showTutorialAfterBrowserClosed()
{
    if (tutorialPending)
    {
        tutorialPending = false;
        showTutorialOverlay();
        return;
    }
    if (processor.presetManager != nullptr && processor.presetManager->hasTutorialLayout)
        showTutorialOverlay();
}

// The browser's mask lies under it exactly while it is open.
bool KorvelZQRMivoEditor::isBrowserOpen() const
{
    return browserMask != nullptr && browserMask->isVisible();
}

void KorvelZQRMivoEditor::showTutorialOverlay()
{
    const auto* presets = processor.presetManager.get();
    // The card needs a preset manager, a layout in the current preset and a built overlay. Without
    // any one of these, nothing is shown.
    if (presets == nullptr || !presets->hasTutorialLayout || tutorialOverlay == nullptr)
        return;

    tutorialOverlay->setBounds(tutorialCardBounds(tutorialBounds, guiRoot.getWidth(), guiRoot.getHeight()));

    // The current preset is found by comparing full path names. "Previous" is offered only when it
    // is found and is not the first entry, while "next" is always offered.
    const auto& list = presets->getPresets();
    const auto current =
        std::find_if(list.begin(), list.end(),
                     [presets](const auto& info)
                     { return info.file.getFullPathName() == presets->currentPresetFile.getFullPathName(); });
    const bool previousAllowed = current != list.end() && current != list.begin();

    tutorialOverlay->setStep(presets->currentPresetName, presets->currentDescription, previousAllowed, true);
    tutorialOverlay->setVisible(true);
    // toFront(true) also moves the keyboard focus to the card.
    tutorialOverlay->toFront(true);
    // setStep may change the card's contents while its bounds stay the same, and setBounds calls
    // resized only on a size change. So the layout is redone explicitly.
    tutorialOverlay->resized();
    tutorialOverlay->repaint();
}

void KorvelZQRMivoEditor::placeAboutCard()
{
    if (aboutOverlay != nullptr)
        aboutOverlay->setBounds(0, 0, guiRoot.getWidth(), guiRoot.getHeight());
}

void KorvelZQRMivoEditor::placeTutorialCard()
{
    // Only a visible card is moved on resize. A hidden one gets fresh bounds the next time
    // showTutorialOverlay runs.
    if (tutorialOverlay == nullptr || !tutorialOverlay->isVisible())
        return;
    tutorialOverlay->setBounds(tutorialCardBounds(tutorialBounds, guiRoot.getWidth(), guiRoot.getHeight()));
    // Raising the card with false keeps it above the other children without taking the focus away.
    tutorialOverlay->toFront(false);
}

void KorvelZQRMivoEditor::applySchemeToCards()
{
    if (aboutOverlay != nullptr)
        aboutOverlay->reapplyScheme(processor.colorScheme);
    if (tutorialOverlay != nullptr)
        tutorialOverlay->refreshThumbColour();
}

// A closed card hands the keys back to the overlay it lay over (the settings overlay under
// the About card), else to the editor.
void KorvelZQRMivoEditor::focusAfterCardClosed()
{
    // The children are walked from the topmost, which is the last, downward. Both cards are
    // skipped because the closing card may still count as visible here. The first visible child
    // that wants the keys gets them.
    for (int i = guiRoot.getNumChildComponents(); --i >= 0;)
    {
        auto* child = guiRoot.getChildComponent(i);
        if (child == aboutOverlay.get() || child == tutorialOverlay.get())
            continue;
        if (child->isVisible() && child->getWantsKeyboardFocus())
        {
            child->grabKeyboardFocus();
            return;
        }
    }
    // If no overlay takes the focus, the editor takes it back, but only when it wants focus and is
    // on screen.
    if (getWantsKeyboardFocus() && isShowing())
        grabKeyboardFocus();
}
