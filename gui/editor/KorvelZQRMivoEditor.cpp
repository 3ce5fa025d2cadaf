/*
 * Builds the program window's whole component tree under one root component, wires it to the
 * processor's callbacks and lays every child out from a LayoutGrid computed for the current size.
 * The constructor creates the preset panel, the control surface, the settings overlay and mask,
 * the browser layers, the menu adapters and the cards in a fixed order, then runs resized and
 * applies the colour scheme. Preset and mapping callbacks reach the editor only through a
 * SafePointer, so they do nothing once it is gone. The destructor clears the processor's callbacks
 * before the controls and the look-and-feel are released.
 */
#include "gui/editor/KorvelZQRMivoEditor.h"

#include "gui/editor/LayoutGrid.h"
#include "gui/look/Fonts.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"
#include "gui/overlays/AboutOverlay.h"
#include "gui/overlays/TutorialOverlay.h"
#include "gui/overlays/browser/UnifiedBrowserOverlay.h"
#include "gui/overlays/settings/SettingsOverlay.h"
#include "gui/platform/StandaloneWindowStyle.h"
#include "gui/widgets/PresetPanel.h"
#include "managers/browser/MidiMappingMenuAdapter.h"
#include "managers/browser/PresetMenuAdapter.h"
#include "managers/storage/StorageManager.h"
#include "plugin/processor/PluginProcessor.h"

#include <iostream>

namespace
{
// Hides the control surface under the settings overlay.
class SettingsMaskComponent : public juce::Component
{
public:
    // Fills its whole bounds with the scheme's background, so no control shows through.
    void paint(juce::Graphics& g) override { g.fillAll(findSchemeColour(*this, SchemeColourId::background)); }
};

// The folder that holds the favourites files of both menu adapters.
juce::File configFolder()
{
    return StorageManager::getInstance().getDataDirectory().getChildFile("Config");
}
} // namespace

// A one-shot timer: it runs its step once, delayMs after construction, and destroying it first
// cancels a step that has not yet run.
class KorvelZQRMivoEditor::DelayedStep : public juce::Timer
{
public:
    DelayedStep(int delayMs, std::function<void()> stepToRun)
        : step(std::move(stepToRun))
    {
        startTimer(delayMs);
    }

    ~DelayedStep() override { stopTimer(); }

    void timerCallback() override
    {
        // Stopped before the step runs, so the step never fires a second time.
        stopTimer();
        step();
    }

private:
    std::function<void()> step;
};

void KorvelZQRMivoEditor::BrowserMask::paint(juce::Graphics& g)
{
    g.fillAll(findSchemeColour(*this, SchemeColourId::background));
}

bool KorvelZQRMivoEditor::BrowserBackdrop::hitTest(int, int)
{
    // Returning false for every point sends each click to the components beneath.
    return false;
}

KorvelZQRMivoEditor::KorvelZQRMivoEditor(KorvelZQRMivoProcessor& p)
    : juce::AudioProcessorEditor(p)
    , processor(p)
{
    // Printed each time an editor opens while the built-in scheme could not be read.
    if (builtInSchemeFailedFlag.load())
        std::cerr << builtInThemeWarning << std::endl;

    // The scheme goes into the look-and-feel before the editor takes it, so the controls created
    // below paint with it from the start.
    mivoLookAndFeel.applyScheme(processor.colorScheme);
    setLookAndFeel(&mivoLookAndFeel);
    // This changes the default look-and-feel, which is shared by the whole process and not only by
    // this editor.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface(Fonts::getRegularTypeface());

    guiRoot.setComponentID(guiRootId);
    addAndMakeVisible(guiRoot);

    // Stored as 800 x 400, both sides lie within the limits and are kept; stored as 800 x 900, the
    // height exceeds 889 and both sides fall back to 1050 x 467.
    const auto size = initialSize(processor.editorWidth.load(), processor.editorHeight.load());
    setSize(size.x, size.y);
    // The second argument adds the corner resizer only in the standalone application.
    setResizable(true, isStandalone());
    setResizeLimits(minWidth, minHeight, maxWidth, maxHeight);
    // The ratio is 1050 / 467, about 2.25, so a resize that changes one side changes the other
    // with it.
    getConstrainer()->setFixedAspectRatio(aspectRatio);
    setOpaque(true);
    if (isStandalone())
        setWantsKeyboardFocus(true);

    createPresetPanel();
    createLEDIndicators();
    // Also hands the XY pad's animation layer its stored on/off setting.
    createSettingsOverlay();
    installUpdateCheck();

    settingsMask = std::make_unique<SettingsMaskComponent>();
    guiRoot.addChildComponent(*settingsMask);

    // The callback is installed only when there is a preset manager.
    if (processor.presetManager != nullptr)
        processor.presetManager->onPresetStateChanged = [safe = SafePointer<KorvelZQRMivoEditor>(this)]
        {
            if (auto* editor = safe.getComponent())
                editor->presetChanged();
        };

    openActivityFeed();
    // Built after the control surface, so the browser layers lie above it.
    createBrowserLayers();
    createMenuAdapters();
    createCards();
    // Read before the first full layout, so that layout already places the tutorial card with the
    // preset's geometry.
    takeCurrentTutorialLayout();

    // The setSize call above ran before any child existed, so this call is the first one that
    // places them all.
    resized();
    applyColorScheme();

    if (isStandalone())
    {
        // Capturing this is enough here: the timers are members and stop when they are destroyed.
        titleBarStepTimer = std::make_unique<DelayedStep>(titleBarStepDelayMs, [this] { titleBarStep(); });
        focusStepTimer = std::make_unique<DelayedStep>(focusStepDelayMs, [this] { takeFocusUnlessInside(); });
    }
}

KorvelZQRMivoEditor::~KorvelZQRMivoEditor()
{
    // The feed is marked closed and its timer stopped before anything is torn down.
    processor.editorOpen.store(false);
    stopTimer();

    // The processor outlives the editor, so each of these callbacks would otherwise call into a
    // destroyed editor.
    processor.onBeatMonitorChanged = nullptr;
    processor.onThemeChanged = nullptr;
    processor.onStateRestored = nullptr;
    if (processor.presetManager != nullptr)
        processor.presetManager->onPresetStateChanged = nullptr;
    if (processor.midiMappingManager != nullptr)
        processor.midiMappingManager->onMappingStateChanged = nullptr;
    if (auto* check = processor.getUpdateCheckIfBuilt())
        check->onResult = nullptr;

    // The controls and their attachments are released while the editor's look-and-feel is still
    // set.
    releaseControlSurface();
    setLookAndFeel(nullptr);
}

void KorvelZQRMivoEditor::openActivityFeed()
{
    // Records written while no editor was open describe moments nobody saw.
    processor.discardWaitingActivity();
    // Only once the backlog is discarded is the editor marked open and the feed drained, every 16
    // ms.
    processor.editorOpen.store(true);
    startTimer(activityTimerMs);
}

void KorvelZQRMivoEditor::createPresetPanel()
{
    // Without a preset manager there is no panel: getPresetPanel returns null and
    // layoutAllControls skips it.
    if (processor.presetManager == nullptr)
        return;
    presetPanel = std::make_unique<PresetPanel>(*processor.presetManager, processor.apvts);
    presetPanel->onNameClicked = [this] { togglePresetBrowser(); };
    guiRoot.addAndMakeVisible(*presetPanel);
}

void KorvelZQRMivoEditor::createBrowserLayers()
{
    // Added in this order, so the overlay lies above the mask and the mask above the backdrop, and
    // all three start hidden.
    browserBackdrop = std::make_unique<BrowserBackdrop>();
    guiRoot.addChildComponent(*browserBackdrop);
    browserMask = std::make_unique<BrowserMask>();
    guiRoot.addChildComponent(*browserMask);
    browserOverlay = std::make_unique<UnifiedBrowserOverlay>();
    browserOverlay->onClose = [this] { browserClosed(); };
    guiRoot.addChildComponent(*browserOverlay);
}

void KorvelZQRMivoEditor::createMenuAdapters()
{
    // Each adapter keeps its favourites in its own file in the Config folder, and is created only
    // when its manager exists.
    if (processor.presetManager != nullptr)
        presetMenuAdapter = std::make_unique<PresetMenuAdapter>(
            *processor.presetManager, configFolder().getChildFile(PresetMenuAdapter::favoritesFileName));

    if (processor.midiMappingManager != nullptr)
    {
        midiMappingMenuAdapter = std::make_unique<MidiMappingMenuAdapter>(
            *processor.midiMappingManager,
            configFolder().getChildFile(MidiMappingMenuAdapter::favoritesFileName));
        // The callback is installed only when a mapping manager exists.
        processor.midiMappingManager->onMappingStateChanged = [safe = SafePointer<KorvelZQRMivoEditor>(this)]
        {
            if (auto* editor = safe.getComponent())
                editor->mappingChanged();
        };
    }
}

// An editor opening on a tutorial preset takes that preset's card geometry at once, so the
// card never comes up zero wide before the next preset change.
void KorvelZQRMivoEditor::takeCurrentTutorialLayout()
{
    const auto* presets = processor.presetManager.get();
    // With no preset manager, or a preset without a tutorial layout, the bounds keep their current
    // values.
    if (presets == nullptr || !presets->hasTutorialLayout)
        return;
    tutorialBounds = {presets->tutorialX, presets->tutorialY, presets->tutorialW, presets->tutorialH};
}

void KorvelZQRMivoEditor::presetChanged()
{
    // The panel shows the new preset first, then the settings tempo, then the tutorial card
    // follows the preset.
    if (presetPanel != nullptr)
        presetPanel->updatePresetDisplay();
    refreshSettingsTempo();
    followTutorialPreset();
}

void KorvelZQRMivoEditor::mappingChanged()
{
    // A hidden browser is refreshed when it opens, so it is skipped here.
    if (browserOverlay != nullptr && browserOverlay->isVisible())
        browserOverlay->refreshModifiedMarker();
}

bool KorvelZQRMivoEditor::isStandalone() const
{
    return processor.isStandalone();
}

juce::Point<int> KorvelZQRMivoEditor::initialSize(int storedWidth, int storedHeight)
{
    // Both bounds are inclusive, so a stored 667 x 296 or 2000 x 889 is kept.
    const bool widthOk = storedWidth >= minWidth && storedWidth <= maxWidth;
    const bool heightOk = storedHeight >= minHeight && storedHeight <= maxHeight;
    if (widthOk && heightOk)
        return {storedWidth, storedHeight};
    return {defaultWidth, defaultHeight};
}

void KorvelZQRMivoEditor::parentHierarchyChanged()
{
    // A reparent, such as being placed in a window, is another chance to take the focus.
    takeFocusUnlessInside();
}

void KorvelZQRMivoEditor::takeFocusUnlessInside()
{
    // Plug-in builds never take focus here, and neither does an editor that is not yet showing.
    if (!isStandalone() || !isShowing())
        return;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus already on the editor or on one of its descendants is left in place, so a focused
    // control keeps the keyboard.
    if (focused == this || isParentOf(focused))
        return;
    grabKeyboardFocus();
}

// The window keeps the framework's title bar on Linux (see StandaloneWindowStyle); the step
// still gives the window the editor's background, restores the size the window's set-up may
// have changed and takes the focus.
void KorvelZQRMivoEditor::titleBarStep()
{
    // The size is read before the style is applied because applying it can change the size, and
    // setBounds then restores it at the current position.
    const int width = getWidth();
    const int height = getHeight();
    StandaloneWindowStyle::apply(*this);
    setBounds(getX(), getY(), width, height);
    takeFocusUnlessInside();
}

bool KorvelZQRMivoEditor::keyPressed(const juce::KeyPress& key)
{
    // Only the space bar, only in the standalone application and only with an internal clock;
    // otherwise false lets other handlers see the key.
    if (key.getKeyCode() != juce::KeyPress::spaceKey || !isStandalone() || processor.internalClock == nullptr)
        return false;
    auto& clock = *processor.internalClock;
    // The new state is the opposite of the clock's current one.
    const bool playing = !clock.isPlaying();
    clock.setPlaying(playing);
    // The transport button is updated to match, so it shows the state the clock is now in.
    if (transportButton != nullptr)
        transportButton->setPlayingState(playing);
    return true;
}

void KorvelZQRMivoEditor::paint(juce::Graphics& g)
{
    g.fillAll(findSchemeColour(*this, SchemeColourId::background));
}

void KorvelZQRMivoEditor::resized()
{
    // The transform is reset first, so the root fills the editor at identity scale.
    guiRoot.setTransform({});
    guiRoot.setBounds(0, 0, getWidth(), getHeight());
    layoutAllControls(guiRoot.getBounds());
    // The stored size is what initialSize checks when the next editor opens.
    processor.editorWidth.store(getWidth());
    processor.editorHeight.store(getHeight());
    placeAboutCard();
}

void KorvelZQRMivoEditor::layoutAllControls(juce::Rectangle<int> area)
{
    // Every bound below comes from this one grid for the root's current size.
    const auto grid = LayoutGrid::forSize(area.getWidth(), area.getHeight());

    if (presetPanel != nullptr)
    {
        presetPanel->setBounds(grid.presetPanel());
        // The panel's font height is refreshed on each layout from Fonts::fontBody.
        presetPanel->setFontHeight(Fonts::fontBody(*this).getHeight());
        presetPanel->repaint();
    }

    layoutControlSurface(grid);
    if (settingsOverlay != nullptr)
        settingsOverlay->setBounds(grid.overlay());

    const auto belowHeader = grid.belowHeader();
    // The cast gives the list a single element type, and a layer that is not yet created is
    // skipped.
    for (auto* layer : {settingsMask.get(), static_cast<juce::Component*>(browserMask.get()),
                        static_cast<juce::Component*>(browserBackdrop.get())})
        if (layer != nullptr)
            layer->setBounds(belowHeader);
    if (browserOverlay != nullptr)
        browserOverlay->setBounds(grid.overlay());

    // Fonts are set after every bound is in place, and the tutorial card is placed last.
    setControlSurfaceFonts(grid);
    placeTutorialCard();
}
