#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A voice's pattern LED: flashes for each note the engine plays and fades on its own 16 ms
// timer, which runs only while it is lit. Pressing it auditions the voice.
class PatternLED : public juce::Component, public juce::Timer
{
public:
    PatternLED();
    ~PatternLED() override;

    std::function<void()> onClick;
    std::function<void()> onPress;
    std::function<void()> onRelease;

    void trigger(double bpm);
    void setLedColour(juce::Colour colour);

    float getBrightness() const noexcept { return brightness; }
    double getHold() const noexcept { return hold; }
    bool isFading() const noexcept { return isTimerRunning(); }

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

private:
    void light(double holdMilliseconds);

    juce::Colour ledColour;
    float brightness = 0.0f;
    double triggerTime = 0.0;
    double hold = 60.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PatternLED)
};
