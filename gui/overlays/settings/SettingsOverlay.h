#pragma once

#include "gui/overlays/settings/SettingsDropdown.h"
#include "gui/widgets/ScrollableBPMDisplay.h"
#include "managers/kits/MidiMappingManager.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class KorvelZQRMivoProcessor;
class XYPadComponent;
struct ColorScheme;

// The settings panel the editor lays over its controls: voice names, links, the update
// notice, theme, display options, window size, chaos mode, linear grid, drum length, MIDI
// output channel and, in the standalone application, MIDI output port and tempo. It is
// opened by the editor and closes itself on its cross, on a press outside it and on Escape;
// after hiding itself it calls onClose. Message thread only (voice-name notices excepted).
class SettingsOverlay : public juce::Component, public MidiMappingManager::InstrumentNameListener
{
public:
    // Presses anywhere under the overlay's parent; closes the overlay on one outside it.
    class ClickOutsideDetector : public juce::MouseListener
    {
    public:
        explicit ClickOutsideDetector(SettingsOverlay& overlay);
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        SettingsOverlay& overlay;
    };

    // The close cross's hit area; the overlay paints the cross.
    class CloseButton : public juce::Component
    {
    public:
        std::function<void()> onClick;
        void mouseDown(const juce::MouseEvent&) override;
    };

    // While a voice name is edited: covers the whole window and cancels the edit on a press
    // anywhere except over the name field and its confirm button.
    class RenameBackdrop : public juce::Component
    {
    public:
        explicit RenameBackdrop(SettingsOverlay& overlay);
        std::function<void()> onClick;
        bool hitTest(int x, int y) override;
        void mouseDown(const juce::MouseEvent&) override;

    private:
        SettingsOverlay& overlay;
    };

    // The three-line notice of an offered update: message, then the domain in the link colour.
    class UpdateNoticeText : public juce::Component
    {
    public:
        UpdateNoticeText();
        juce::AttributedString buildString() const;
        void setTextColour(juce::Colour colour);
        void setLinkColour(juce::Colour colour);
        void paint(juce::Graphics& g) override;

        juce::String message;
        juce::String linkText;
        juce::Font font{14.0f};
        juce::Colour textColour{juce::Colours::white};
        juce::Colour linkColour{juce::Colours::white};
        float lineSpacing = 0.0f;
        int topInset = 0;
    };

    static constexpr juce::uint32 outsidePressGuardMs = 100;
    static constexpr int closeButtonSize = 39;
    // Between the overlay's edge or a column line and the rows.
    static constexpr int margin = 12;
    static constexpr const char* aboutTextPrefix = "ABOUT Korvel ZQR Mivo v";
    static constexpr const char* programVersion = "1.0";
    static constexpr int maxVoiceNameLength = 6;
    // Shown for a tempo that is not a number, never cast.
    static constexpr int fallbackTempo = 120;
    static constexpr const char* linearGridParameterId = "linear_grid";
    static constexpr const char* noteDurationParameterId = "note_duration";

    SettingsOverlay(juce::AudioProcessorValueTreeState& state, KorvelZQRMivoProcessor& processor);
    ~SettingsOverlay() override;

    std::function<void()> onClose;
    std::function<void()> onShowTutorial;
    std::function<void()> onShowAbout;
    std::function<void()> onResetWindowSize;
    std::function<void()> onUpdateNoticeClicked;

    // Presses inside it do not count as outside the overlay; null until the editor sets it.
    juce::Component* aboutCard = nullptr;
    // The millisecond clock when the overlay was opened; presses within 100 ms of it are no
    // outside presses.
    juce::uint32 shownAtMs = 0;

    void setXYPad(XYPadComponent* pad) { xyPad = pad; }

    void refreshAllStates();
    void reapplyColors();
    void refreshUpdateNotice();
    void populateThemeDropdown();
    void updateMidiOutOptions();
    // The tempo display follows the internal clock, without a change notification.
    void refreshTempoDisplay();

    void showRenameEditor(int voice);
    void dismissRenameEditor();
    void commitRename();

    void instrumentNamesChanged() override;

    // Every way of closing: the edit is cancelled, the overlay hidden, then onClose.
    void close();
    // The opener's last step: presses anywhere under the parent reach the detector.
    void watchPressesOutside();

    // Header height and row height for the overlay's current size.
    int headerHeight() const;
    int rowHeight();
    int slotY(int slot);

    void mouseDown(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    // --- For the editor's wiring and the tests ---
    juce::Label* getLabel(const juce::String& labelName) const;
    juce::Label* getRowName(const juce::String& text) const;
    // The dropdown of the row with that name ("THEME", "OUT - PORT", ...); null for none.
    SettingsDropdown* dropdownForRow(const juce::String& rowName);
    SettingsDropdown& getThemeDropdown() { return *themeDropdown; }
    SettingsDropdown& getLinearGridDropdown() { return *linearGridDropdown; }
    SettingsDropdown& getChaosModeDropdown() { return *chaosModeDropdown; }
    SettingsDropdown& getDrumLengthDropdown() { return *drumLengthDropdown; }
    SettingsDropdown& getChannelDropdown() { return *channelDropdown; }
    SettingsDropdown& getPortDropdown() { return *portDropdown; }
    ScrollableBPMDisplay& getTempoDisplay() { return *tempoDisplay; }
    UpdateNoticeText& getUpdateNotice() { return *updateNotice; }
    CloseButton& getCloseButton() { return closeButton; }
    juce::Label& getBeatMonitorValue() { return *beatMonitorValue; }
    juce::Label& getAnimationValue() { return *animationValue; }
    juce::Label& getWindowSizeValue() { return *windowSizeValue; }
    juce::TextEditor* getRenameField() const { return renameField.get(); }
    juce::TextButton* getRenameButton() const { return renameButton.get(); }
    RenameBackdrop* getRenameBackdrop() const { return renameBackdrop.get(); }
    int getRenamingVoice() const noexcept { return renamingVoice; }
    const juce::Array<juce::MidiDeviceInfo>& getMidiOutDevices() const { return midiOutDevices; }
    ClickOutsideDetector& getClickOutsideDetector() { return clickOutsideDetector; }

private:
    enum class LabelStyle
    {
        rowName,
        clickable,
        link
    };

    juce::Label& addLabel(std::unique_ptr<juce::Label>& holder, const juce::String& text,
                          const juce::String& name, LabelStyle style, bool shown = true);
    std::unique_ptr<SettingsDropdown> makeDropdown(const juce::String& title,
                                                   std::vector<SettingsDropdown::Option>);
    void buildRows();
    void applyColours(const ColorScheme& scheme);
    void setParameterFromChoice(const char* parameterId, int choiceIndex);
    void selectFromParameter(SettingsDropdown& dropdown, const char* parameterId);
    void refreshVoiceNames();
    void chooseMidiOutput(int id);
    void chooseTheme(int id);
    void toggleBeatMonitor();
    void toggleAnimation();
    void noticePressed();
    void layoutColumnOne(int width);
    void layoutUpdateNotice(int width, int y);
    void layoutRow(int column, int slot, juce::Component* name, juce::Component* value, int width);
    void upperCaseRenameField();
    bool isStandaloneBuild() const;

    ClickOutsideDetector clickOutsideDetector{*this};

    std::unique_ptr<juce::TextEditor> renameField;
    std::unique_ptr<juce::TextButton> renameButton;
    std::unique_ptr<RenameBackdrop> renameBackdrop;
    juce::Component::SafePointer<juce::Component> renameBackdropHost;
    int renamingVoice = -1;

    KorvelZQRMivoProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    XYPadComponent* xyPad = nullptr;

    CloseButton closeButton;
    juce::String aboutText;

    std::array<std::unique_ptr<juce::Label>, 3> voiceNames;
    std::array<std::unique_ptr<juce::Label>, 3> renameLabels;
    std::unique_ptr<juce::Label> aboutLink, tutorialLink, manualLink, fullVersionLink;
    std::unique_ptr<UpdateNoticeText> updateNotice;
    std::unique_ptr<juce::Label> beatMonitorName, beatMonitorValue, animationName, animationValue;
    std::unique_ptr<juce::Label> windowSizeName, windowSizeValue;
    std::unique_ptr<juce::Label> themeName, linearGridName, chaosModeName, drumLengthName, channelName;
    std::unique_ptr<SettingsDropdown> themeDropdown, linearGridDropdown, chaosModeDropdown,
        drumLengthDropdown, channelDropdown;
    std::unique_ptr<juce::Label> portName;
    std::unique_ptr<SettingsDropdown> portDropdown;
    juce::Array<juce::MidiDeviceInfo> midiOutDevices;
    std::unique_ptr<juce::Label> tempoName;
    std::unique_ptr<ScrollableBPMDisplay> tempoDisplay;

    // Made on the message thread; voice-name notices from other threads copy it.
    juce::Component::SafePointer<SettingsOverlay> selfReference{this};

    std::vector<juce::Label*> rowNameLabels;
    std::vector<juce::Label*> accentLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsOverlay)
};
