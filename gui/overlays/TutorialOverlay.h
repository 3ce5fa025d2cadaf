#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The card of the built-in tutorial: the current tutorial preset's name and description,
// with a close cross and chevrons that step to the neighbouring presets. It covers only its
// own rectangle, so the controls around it stay usable. The editor places, fills and shows
// it.
class TutorialOverlay : public juce::Component
{
public:
    static constexpr float designWidth = 400.0f;
    static constexpr float minimumScale = 0.5f;
    static constexpr juce::uint8 titleAlpha = 0x99;
    static constexpr juce::uint8 descriptionAlpha = 0xE6;
    static constexpr int lineSpacing = 4;

    // An invisible click target.
    class HitArea : public juce::Component
    {
    public:
        void mouseDown(const juce::MouseEvent&) override;
        void paint(juce::Graphics&) override {}

        std::function<void()> onClick;
    };

    // The description, viewed through the card's viewport.
    class DescriptionContent : public juce::Component
    {
    public:
        // Sizes the text to its parent's width, at least as tall as the parent.
        void recalcHeight();
        void paint(juce::Graphics& g) override;

        // The text laid out at width, before the extra line spacing.
        juce::TextLayout layoutAt(float width) const;

        juce::String text;
        juce::Font font{14.0f};
    };

    TutorialOverlay();
    ~TutorialOverlay() override;

    std::function<void()> onPrevious;
    std::function<void()> onNext;
    // Run after the card hid itself.
    std::function<void()> onClosed;

    // Fills the card for one step and scrolls its text back to the top; previous takes
    // clicks only while it is enabled.
    void setStep(const juce::String& newTitle, const juce::String& newDescription, bool previousIsEnabled,
                 bool nextIsEnabled);

    // The scroll bar's thumb in the scheme's Border, a shade brighter.
    void refreshThumbColour();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    // Escape closes the card while it has the focus; every other key goes on to the editor.
    bool keyPressed(const juce::KeyPress& key) override;

    float scale() const;
    int margin() const;
    int controlSize() const;

    const juce::String& getTitle() const { return title; }
    const juce::String& getDescription() const { return description; }
    bool isPreviousEnabled() const { return previousEnabled; }
    bool isNextEnabled() const { return nextEnabled; }
    HitArea& getCloseArea() { return closeArea; }
    HitArea& getPreviousArea() { return previousArea; }
    HitArea& getNextArea() { return nextArea; }
    DescriptionContent& getDescriptionContent() { return *descriptionContent; }
    juce::Viewport& getViewport() { return *viewport; }

private:
    void close();
    void strokeChevron(juce::Graphics& g, juce::Rectangle<int> area, bool pointsLeft, bool enabled) const;

    juce::String title;
    juce::String description;
    bool previousEnabled = false;
    bool nextEnabled = false;
    HitArea closeArea;
    HitArea previousArea;
    HitArea nextArea;
    std::unique_ptr<DescriptionContent> descriptionContent;
    std::unique_ptr<juce::Viewport> viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TutorialOverlay)
};
