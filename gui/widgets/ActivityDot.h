#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One stage of a voice's note path: lights when the activity feed reports the stage, then
// fades, or, when triggered with a colour of its own, shows it for exactly one step and goes
// dark at once. Clicks pass through it to whatever lies beneath.
class ActivityDot : public juce::Component, public juce::Timer
{
public:
    ActivityDot();
    ~ActivityDot() override;

    void trigger(double bpm);
    void trigger(juce::Colour colour, double bpm);
    void setBaseColour(juce::Colour colour);

    float getBrightness() const noexcept { return brightness; }
    bool isSteady() const noexcept { return steady; }
    juce::Colour getCurrentColour() const noexcept { return currentColour; }
    bool isFading() const noexcept { return isTimerRunning(); }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

private:
    void light(double bpm);

    juce::Colour baseColour;
    juce::Colour currentColour;
    float brightness = 0.0f;
    double triggerTime = 0.0;
    double hold = 60.0;
    double step = 100.0;
    bool steady = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ActivityDot)
};
