#pragma once

#include "gui/look/BipolarKnobLookAndFeel.h"
#include "gui/look/MivoLookAndFeel.h"
#include "gui/look/PatternKnobLookAndFeel.h"
#include "gui/widgets/ActivityDot.h"
#include "gui/widgets/DrumIconButton.h"
#include "gui/widgets/LinearDrummingMatrix.h"
#include "gui/widgets/PatternLED.h"
#include "gui/widgets/ScrollableClockDisplay.h"
#include "gui/widgets/ScrollableMidiNoteDisplay.h"
#include "gui/widgets/ScrollableNumberDisplay.h"
#include "gui/widgets/SettingsButton.h"
#include "gui/widgets/TransportButton.h"
#include "gui/widgets/VBRandomResetButton.h"
#include "gui/widgets/XYPadComponent.h"
#include "managers/kits/MidiMappingManager.h"
#include "plugin/processor/ActivityEvent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class AboutOverlay;
class KorvelZQRMivoProcessor;
class PresetMenuAdapter;
class MidiMappingMenuAdapter;
class PresetPanel;
struct LayoutGrid;
class FileMenuDataSource;
class UnifiedBrowserOverlay;
class TutorialOverlay;
class SettingsButton;
class SettingsOverlay;

// The content of the program's window: builds and owns everything the user sees, drains the
// processor's activity feed every 16 ms, restores and reports its own size and applies the
// colour scheme. Everything here runs on the message thread.
class KorvelZQRMivoEditor : public juce::AudioProcessorEditor,
                            public juce::Slider::Listener,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public MidiMappingManager::InstrumentNameListener,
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

    void instrumentNamesChanged() override;
    void sliderValueChanged(juce::Slider* slider) override;
    void parameterChanged(const juce::String&, float) override {}
    void timerCallback() override;

    // Keeps the pulses and start-on displays of a voice within its step count.
    void updateDependentRanges(int voice);

    // The drum word shown above the pattern LEDs: process-wide, so a reopened editor shows the
    // last word chosen ("BOOM" until a LED is pressed).
    static juce::String& getSharedLedHeaderText();
    // One word of the voice's table, drawn from the system random generator.
    static juce::String getRandomDrumWord(int voice);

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
    SettingsOverlay* getSettingsOverlay() const { return settingsOverlay.get(); }

    // The settings button's toggle: opens the settings overlay over the controls (closing
    // whatever else was open) or closes it.
    void setSettingsOpen(bool open);
    // The settings button's download badge from the update check's current decision.
    void refreshSettingsBadge();
    BrowserMask* getBrowserMask() const { return browserMask.get(); }
    BrowserBackdrop* getBrowserBackdrop() const { return browserBackdrop.get(); }
    UnifiedBrowserOverlay* getBrowserOverlay() const { return browserOverlay.get(); }
    PresetMenuAdapter* getPresetMenuAdapter() const { return presetMenuAdapter.get(); }
    MidiMappingMenuAdapter* getMidiMappingMenuAdapter() const { return midiMappingMenuAdapter.get(); }
    MivoLookAndFeel& getMivoLookAndFeel() { return mivoLookAndFeel; }
    PatternKnobLookAndFeel& getPatternKnobLookAndFeel() { return patternKnobLookAndFeel; }
    BipolarKnobLookAndFeel& getBipolarKnobLookAndFeel() { return bipolarKnobLookAndFeel; }

    // Open the browser on the presets or the kit mappings, switch an open browser to them in
    // place, or close it when it already shows them (the preset name and the drum icon). The
    // drum icon is lit exactly while the browser shows the kit mappings.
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

    // The built-in tutorial's first step.
    static constexpr const char* tutorialWelcomePreset = "00 - WELCOME TO THE TUTORIAL";
    static constexpr const char* tutorialCategory = "[Factory] Tutorial Presets";

    // The tutorial card's pixels in a root of that size. Fractions from any preset file are
    // clamped first (x and y to 0..1, w and h to 0.05..1) and the card is kept inside the root.
    static juce::Rectangle<int> tutorialCardBounds(const TutorialBounds& fractions, int rootWidth,
                                                   int rootHeight);

    // The About card, over everything (the settings overlay's ABOUT row).
    void showAboutOverlay();
    // Loads the tutorial's first step and shows its card (the settings overlay's BUILT-IN
    // TUTORIAL row, which closes the settings overlay first).
    void showBuiltInTutorial();
    // Places, fills and shows the tutorial card for the current preset, when it has one.
    void showTutorialOverlay();
    // The browser's part after it closed: a tutorial card due, or the current preset's, shows.
    void showTutorialAfterBrowserClosed();

    AboutOverlay* getAboutOverlay() const { return aboutOverlay.get(); }
    TutorialOverlay* getTutorialOverlay() const { return tutorialOverlay.get(); }

    // The control surface. Every control is a child of guiRoot, created in this order (later
    // ones lie above earlier ones) by createLEDIndicators; a member stays empty where its
    // build has no such control (the transport button outside the standalone application).
    using Label = juce::Label;
    using Knob = juce::Slider;
    template <typename T>
    using PerVoice = std::array<std::unique_ptr<T>, 3>;

    std::unique_ptr<Label> xyMapHeader;
    std::unique_ptr<XYPadComponent> xyPad;
    std::unique_ptr<TransportButton> transportButton;
    std::unique_ptr<SettingsButton> settingsButton;
    std::unique_ptr<Label> titleLabel;
    std::unique_ptr<DrumIconButton> drumIconButton;
    std::array<std::unique_ptr<Label>, 11> columnHeaderLabels;
    std::array<std::unique_ptr<Label>, 7> lowerHeaderLabels;
    std::unique_ptr<Label> ledHeaderLabel;
    // 0..2 ("1N", "2N", "4N") head the bender's first row; 3 and 4 ("4NT", "8N") sit below.
    std::array<std::unique_ptr<Label>, 5> benderRateLabels;

    PerVoice<Label> voiceNameLabels;
    PerVoice<Label> lowerVoiceNameLabels;
    PerVoice<Knob> densityKnobs;
    PerVoice<Knob> chaosKnobs;
    PerVoice<Knob> blendKnobs;
    PerVoice<Knob> swingKnobs;
    PerVoice<Knob> shiftKnobs;
    PerVoice<Knob> humanizeKnobs;
    PerVoice<ScrollableNumberDisplay> stepsDisplays;
    PerVoice<ScrollableNumberDisplay> pulsesDisplays;
    PerVoice<ScrollableNumberDisplay> startDisplays;
    PerVoice<ScrollableClockDisplay> clockDisplays;
    PerVoice<Knob> probPreKnobs;
    PerVoice<Knob> probPostKnobs;
    PerVoice<Knob> levelKnobs;
    PerVoice<Knob> velRandomKnobs;
    PerVoice<ScrollableMidiNoteDisplay> noteDisplays;
    PerVoice<PatternLED> patternLeds;

    std::unique_ptr<LinearDrummingMatrix> linearMatrix;
    std::array<std::unique_ptr<Knob>, 5> benderKnobs; // 1n, 2n, 4n, 4nt, 8n
    std::unique_ptr<Label> benderRandomizeLabel;
    std::unique_ptr<VBRandomResetButton> benderResetButton;

    PerVoice<ActivityDot> mapHitDots;
    PerVoice<ActivityDot> chaosHitDots;
    PerVoice<ActivityDot> blendOutDots;
    PerVoice<ActivityDot> euclidHitDots;
    PerVoice<ActivityDot> euclidStartDots;
    PerVoice<ActivityDot> preGateDots;
    PerVoice<ActivityDot> postGateDots;
    PerVoice<ActivityDot> velocityDots;

    // Destroyed before the controls they bind (see the destructor).
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    std::vector<std::unique_ptr<SliderAttachment>> voiceAttachments;
    std::array<std::unique_ptr<SliderAttachment>, 5> benderAttachments;

    // The chaos mode the chaos heading shows; the activity timer compares against it.
    int lastShownChaosMode = -1;
    // Activity other than notes is shown only while set (the beat-monitor setting).
    bool activityLedsEnabled = true;

private:
    bool isStandalone() const;
    void takeFocusUnlessInside();
    void titleBarStep();
    void createSettingsOverlay();
    void installUpdateCheck();
    void settingsClosed();
    void refreshSettingsTempo();
    void aboutRequested();
    void builtInTutorialRequested();
    void openActivityFeed();
    void createPresetPanel();
    void createBrowserLayers();
    void toggleBrowserWith(FileMenuDataSource* source);
    void browserClosed();
    void setDrumIconActive(bool active);
    void createMenuAdapters();
    // Sets every control's bounds from the grid for a root of that size, then the fonts.
    void layoutAllControls(juce::Rectangle<int> area);
    void presetChanged();
    void mappingChanged();
    void updateResult();
    void takeCurrentTutorialLayout();
    void createCards();
    void followTutorialPreset();
    bool isBrowserOpen() const;
    void placeAboutCard();
    void placeTutorialCard();
    void applySchemeToCards();
    void focusAfterCardClosed();

    // Control surface: ControlSurface.cpp builds it, ControlSurfaceLayout.cpp places it.
    void createLEDIndicators();
    void createVoiceControls(int voice);
    void createActivityDots();
    void layoutControlSurface(const LayoutGrid& grid);
    void setControlSurfaceFonts(const LayoutGrid& grid);
    void releaseControlSurface();
    std::unique_ptr<Label> makeLabel(const juce::String& text, juce::Colour colour,
                                     const juce::String& name = {});
    std::unique_ptr<Knob> makeKnob(juce::LookAndFeel& look, juce::Colour arcColour);
    juce::RangedAudioParameter* bind(juce::Slider& slider, const juce::String& parameterId,
                                     std::vector<std::unique_ptr<SliderAttachment>>& attachments);
    juce::RangedAudioParameter* bind(juce::Slider& slider, const juce::String& parameterId,
                                     std::unique_ptr<SliderAttachment>& attachment);
    juce::String voiceName(int voice) const;

    // Activity display (EditorActivity.cpp).
    // Visible with every parent that holds it, and its window not minimised; an editor not
    // yet on the desktop counts as shown.
    bool isShownToUser() const;
    void showNote(const ActivityEvent& event);
    void showChaosMode();

    // Control actions (ControlActions.cpp).
    void auditionVoice(int voice);
    void toggleTransport(bool requestedPlaying);
    bool isClockPlaying() const;
    void toggleSettings(bool open);
    void runBenderAction();
    void stateRestored();
    void recolourVoiceDisplays(int voice, juce::Colour colour);
    static juce::String chaosHeadingText(int chaosMode);
    void setBenderKnob(juce::Slider& knob, const char* parameterId, double value);

    KorvelZQRMivoProcessor& processor;
    // Made on the message thread, so a name change on another thread only ever copies it.
    const SafePointer<KorvelZQRMivoEditor> selfForOtherThreads{this};

    MivoLookAndFeel mivoLookAndFeel;
    PatternKnobLookAndFeel patternKnobLookAndFeel;
    BipolarKnobLookAndFeel bipolarKnobLookAndFeel;

    std::unique_ptr<PresetPanel> presetPanel;
    std::unique_ptr<SettingsOverlay> settingsOverlay;
    std::unique_ptr<juce::Component> settingsMask;
    std::unique_ptr<UnifiedBrowserOverlay> browserOverlay;
    std::unique_ptr<PresetMenuAdapter> presetMenuAdapter;
    std::unique_ptr<MidiMappingMenuAdapter> midiMappingMenuAdapter;
    std::unique_ptr<BrowserBackdrop> browserBackdrop;
    std::unique_ptr<BrowserMask> browserMask;
    std::unique_ptr<TutorialOverlay> tutorialOverlay;
    TutorialBounds tutorialBounds;
    bool tutorialPending = false;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    juce::Component guiRoot;

    // The standalone's two delayed steps; owned, so they die with the editor and never run
    // for an editor that is gone.
    class DelayedStep;
    std::unique_ptr<DelayedStep> titleBarStepTimer;
    std::unique_ptr<DelayedStep> focusStepTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvelZQRMivoEditor)
};
