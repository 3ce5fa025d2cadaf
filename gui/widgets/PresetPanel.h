#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PresetManager;

// The header box naming the current preset, with "<" and ">" arrows that step through the
// preset's category and a name area that opens the preset browser. It is also what notices
// edits: every parameter a preset holds is listened to, and a change marks the current preset
// modified, shown as " *" after the name.
class PresetPanel : public juce::Component, public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int arrowZoneWidth = 30;
    static constexpr float initialFontHeight = 14.0f;
    static constexpr const char* modifiedMark = " *";
    static constexpr const char* untitledText = "Untitled";

    PresetPanel(PresetManager& manager, juce::AudioProcessorValueTreeState& parameters);
    ~PresetPanel() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void parameterChanged(const juce::String& parameterId, float newValue) override;

    // Takes the manager's name and modified flag into the text shown.
    void updatePresetDisplay();

    void setFontHeight(float height) { fontHeight = height; }
    float getFontHeight() const { return fontHeight; }

    const juce::String& getDisplayText() const { return displayText; }
    const juce::StringArray& getListenedParameterIds() const { return listenedIds; }
    juce::Rectangle<int> getPreviousZone() const { return previousZone; }
    juce::Rectangle<int> getNextZone() const { return nextZone; }
    juce::Rectangle<int> getNameZone() const { return nameZone; }

    // The corner size: 6 at the design width, scaled with the editor's width.
    float cornerSize();

    // Parameters whose change is no edit of the preset: the voices' note numbers and two
    // settings that only look or guard.
    static bool isListenedParameter(const juce::String& parameterId);

    std::function<void()> onNameClicked;

    // While it lives, parameter changes made on the message thread do not mark the preset
    // modified: for changes the program makes itself, such as pulling values back into range
    // when a window opens. A null panel makes it do nothing.
    class ScopedIgnoreChanges
    {
    public:
        explicit ScopedIgnoreChanges(PresetPanel* panel);
        ~ScopedIgnoreChanges();

    private:
        PresetPanel* panel;
        bool wasIgnoring = false;

        JUCE_DECLARE_NON_COPYABLE(ScopedIgnoreChanges)
    };

private:
    void markModified();
    void step(bool forward);

    PresetManager& manager;
    juce::AudioProcessorValueTreeState& parameters;
    // Made here on the message thread, so the audio thread only ever copies it.
    const SafePointer<PresetPanel> self{this};
    bool ignoreChanges = false;
    juce::StringArray listenedIds;
    juce::String displayText;
    juce::Rectangle<int> previousZone, nextZone, nameZone;
    float fontHeight = initialFontHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetPanel)
};
