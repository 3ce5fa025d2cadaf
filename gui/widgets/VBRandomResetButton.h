#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The velocity bender's button: a die while a click randomises the bender, a dash while it
// resets it; its border flashes for 100 ms after each press.
class VBRandomResetButton : public juce::Component, public juce::Timer
{
public:
    VBRandomResetButton();
    ~VBRandomResetButton() override;

    std::function<void()> onClick;

    // "RANDOM" shows the die; any other text the dash.
    void setMode(const juce::String& mode);
    bool showsRandomLook() const noexcept { return randomLook; }
    bool isPressed() const noexcept { return pressed; }

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr int flashMilliseconds = 100;

private:
    bool pressed = false;
    bool randomLook = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VBRandomResetButton)
};
