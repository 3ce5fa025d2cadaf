#pragma once

#include "gui/look/BipolarKnobLookAndFeel.h"
#include "gui/look/MivoLookAndFeel.h"
#include "gui/look/PatternKnobLookAndFeel.h"
#include "plugin/processor/ActivityEvent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class KorvelZQRMivoProcessor;
class PresetMenuAdapter;
class MidiMappingMenuAdapter;
class PresetPanel;
class FileMenuDataSource;
class UnifiedBrowserOverlay;

// The content of the program's window: builds and owns everything the user sees, drains the
// processor's activity feed every 16 ms, restores and reports its own size and applies the
// colour scheme. Everything here runs on the message thread.
class KorvelZQRMivoEditor : public juce::AudioProcessorEditor,
                            public juce::Slider::Listener,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public juce::Timer
{
public:
    static constexpr int defaultWidth = 1050;
    static constexpr int defaultHeight = 467;
    static constexpr int minWidth = 667;
    static constexpr int maxWidth = 2000;
    static constexpr int minHeight = 296;
    static constexpr int maxHeight = 889;
    static constexpr double aspectRatio = static_cast<double>(defaultWidth) / defaultHeight;
    static constexpr int activityTimerMs = 16;
    static constexpr int titleBarStepDelayMs = 50;
    static constexpr int focusStepDelayMs = 1200;
    static constexpr const char* guiRootId = "zqrMivoGuiRoot";
    static constexpr const char* builtInThemeWarning =
        "KorvelZQRMivo: built-in theme XML could not be read from the binary. DARK/LIGHT are painting the "
        "compiled emergency palette and may not match content/themes/. This is a build defect.";

    // Drawn under the browser, over the control surface below the header.
    class BrowserMask : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override;
    };

    // Lies under the browser's mask and lets every click through.
    class BrowserBackdrop : public juce::Component
    {
    public:
        bool hitTest(int x, int y) override;
        void paint(juce::Graphics&) override {}
    };

    explicit KorvelZQRMivoEditor(KorvelZQRMivoProcessor& processor);
    ~KorvelZQRMivoEditor() override;

    void mouseDown(const juce::MouseEvent&) override {}
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    void sliderValueChanged(juce::Slider* slider) override;
    void parameterChanged(const juce::String&, float) override {}
    void timerCallback() override;

    // The stored size when both sides lie within the limits, else the default size.
    static juce::Point<int> initialSize(int storedWidth, int storedHeight);

    // Records the displays can show: a known kind for voice 0, 1 or 2.
    static bool isDisplayableActivity(const ActivityEvent& event) noexcept;

    // Applies one record of the activity feed to the displays.
    void dispatchActivity(const ActivityEvent& event);

    // Pushes the processor's current colour scheme into every look-and-feel of the editor,
    // then repaints the whole tree.
    void applyColorScheme();

    juce::Component& getGuiRoot() { return guiRoot; }
    // Null when the processor has no preset manager.
    PresetPanel* getPresetPanel() const { return presetPanel.get(); }
    juce::Component* getSettingsMask() const { return settingsMask.get(); }
    BrowserMask* getBrowserMask() const { return browserMask.get(); }
    BrowserBackdrop* getBrowserBackdrop() const { return browserBackdrop.get(); }
    UnifiedBrowserOverlay* getBrowserOverlay() const { return browserOverlay.get(); }
    PresetMenuAdapter* getPresetMenuAdapter() const { return presetMenuAdapter.get(); }
    MidiMappingMenuAdapter* getMidiMappingMenuAdapter() const { return midiMappingMenuAdapter.get(); }
    MivoLookAndFeel& getMivoLookAndFeel() { return mivoLookAndFeel; }
    PatternKnobLookAndFeel& getPatternKnobLookAndFeel() { return patternKnobLookAndFeel; }
    BipolarKnobLookAndFeel& getBipolarKnobLookAndFeel() { return bipolarKnobLookAndFeel; }

    // Open the browser on the presets or the kit mappings, switch an open browser to them in
    // place, or close it when it already shows them (the preset name and the drum icon).
    void togglePresetBrowser();
    void toggleKitMappingBrowser();

    // The tutorial card's rectangle as fractions of the root component: x and w of its
    // width, y and h of its height.
    struct TutorialBounds
    {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.86f;
    };
    const TutorialBounds& getTutorialBounds() const { return tutorialBounds; }
    bool isTutorialPending() const { return tutorialPending; }

private:
    bool isStandalone() const;
    void takeFocusUnlessInside();
    void titleBarStep();
    void installUpdateCheck();
    void openActivityFeed();
    void createPresetPanel();
    void createBrowserLayers();
    void toggleBrowserWith(FileMenuDataSource* source);
    void browserClosed();
    void createMenuAdapters();
    // Sets every control's bounds from the grid for a root of that size, then the fonts.
    void layoutAllControls(juce::Rectangle<int> area);
    void presetChanged();
    void mappingChanged();
    void updateResult();
    void takeCurrentTutorialLayout();

    KorvelZQRMivoProcessor& processor;

    bool activityLedsEnabled = true;

    MivoLookAndFeel mivoLookAndFeel;
    PatternKnobLookAndFeel patternKnobLookAndFeel;
    BipolarKnobLookAndFeel bipolarKnobLookAndFeel;

    std::unique_ptr<PresetPanel> presetPanel;
    std::unique_ptr<juce::Component> settingsMask;
    std::unique_ptr<UnifiedBrowserOverlay> browserOverlay;
    std::unique_ptr<PresetMenuAdapter> presetMenuAdapter;
    std::unique_ptr<MidiMappingMenuAdapter> midiMappingMenuAdapter;
    std::unique_ptr<BrowserBackdrop> browserBackdrop;
    std::unique_ptr<BrowserMask> browserMask;
    TutorialBounds tutorialBounds;
    bool tutorialPending = false;
    juce::Component guiRoot;

    // The standalone's two delayed steps; owned, so they die with the editor and never run
    // for an editor that is gone.
    class DelayedStep;
    std::unique_ptr<DelayedStep> titleBarStepTimer;
    std::unique_ptr<DelayedStep> focusStepTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvelZQRMivoEditor)
};
