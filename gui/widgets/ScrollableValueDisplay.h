#pragma once

#include "gui/widgets/KineticScrollHelper.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// What the four scrolling value displays share: a hidden slider that holds the whole value
// (the owner binds a parameter attachment to it), the drag, wheel and double-click
// handling, and commits wrapped in the parameter's change gesture. Subclasses draw the text
// and may change how a drag and a release behave.
class ScrollableValueDisplay : public juce::Component, private juce::Slider::Listener
{
public:
    ScrollableValueDisplay(double minimum, double maximum, double defaultValue);
    ~ScrollableValueDisplay() override;

    // The holder's range (interval 1) and the drag clamp together. A bound SliderAttachment
    // replaces the slider's range, so call this after binding.
    void setRange(double minimum, double maximum);
    void setDefaultValue(double value) { defaultValue = value; }
    double getDefaultValue() const noexcept { return defaultValue; }
    void setTextColour(juce::Colour colour);
    void setFont(const juce::Font& newFont);
    juce::Colour getTextColour() const noexcept { return textColour; }

    double getHeldValue() const { return valueSlider.getValue(); }
    double getDisplayValue() const noexcept { return displayValue; }
    bool isDragging() const noexcept { return dragging; }
    KineticScrollHelper& getScrollHelper() noexcept { return scroller; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    // Never on screen; the owner binds its parameter attachment here.
    juce::Slider valueSlider;

    static constexpr double unitsPerPixel = 0.05;
    static constexpr float initialFontHeight = 28.0f;

protected:
    // The parameter whose change gesture wraps every commit; null for none.
    void setGestureParameter(juce::RangedAudioParameter* parameter) { gestureParameter = parameter; }
    void commit(double value);
    // True while the commit in progress is the display's own (not a value set from outside).
    bool isCommitting() const noexcept { return committing; }

    virtual void pressStarted() {}
    virtual void dragMoved(double dragValue);
    virtual void released();
    virtual void heldValueChanged() {}

    // Scheme colour while the value moves under the user's hand, else the text colour.
    juce::Colour movingTextColour() const;

    juce::Font font{initialFontHeight};
    double displayValue = 0.0;
    bool dragging = false;
    KineticScrollHelper scroller;

private:
    void sliderValueChanged(juce::Slider*) override;

    juce::RangedAudioParameter* gestureParameter = nullptr;
    juce::Colour textColour{juce::Colours::transparentBlack};
    double defaultValue;
    bool committing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScrollableValueDisplay)
};
