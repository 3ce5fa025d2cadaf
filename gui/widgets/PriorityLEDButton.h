#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One LED of the linear-drumming matrix: a ring in its voice's colour while its level is
// the voice's, and a flash when a note passes (fading) or is blocked (a fixed time). Its
// timer runs only while it flashes. It takes no mouse input: the matrix's overlay does.
class PriorityLEDButton : public juce::Component, public juce::Timer
{
public:
    PriorityLEDButton();
    ~PriorityLEDButton() override;

    void setLit(bool shouldBeLit);
    bool isLit() const noexcept { return lit; }
    void setColour(juce::Colour colour);
    juce::Colour getColour() const noexcept { return colour; }

    // A passing note: full for hold ms, then fading by 0.78 per 16 ms.
    void flashPass(double holdMilliseconds, double flashMilliseconds, juce::Colour flashColour);
    // A blocked note: full for flashMilliseconds, then dark at once.
    void flashBlock(double flashMilliseconds, juce::Colour flashColour);

    float getBrightness() const noexcept { return brightness; }
    bool isBlockFlash() const noexcept { return blocked; }
    bool isFlashing() const noexcept { return isTimerRunning(); }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

private:
    void startFlash();

    bool lit = false;
    juce::Colour colour;
    float brightness = 0.0f;
    double flashStart = 0.0;
    double hold = 0.0;
    double flashTime = 0.0;
    bool blocked = false;
    juce::Colour flashColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PriorityLEDButton)
};
