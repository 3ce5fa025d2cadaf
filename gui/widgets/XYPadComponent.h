#pragma once

#include "gui/widgets/XYPadAnimation.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The map pad: X left to right, Y bottom to top, each 0..255, edited by pressing and
// dragging, with the animation layer as its only child under the position marker.
class XYPadComponent : public juce::Component
{
public:
    XYPadComponent(juce::RangedAudioParameter& x, juce::RangedAudioParameter& y,
                   juce::AudioProcessorValueTreeState& state);
    ~XYPadComponent() override;

    // The margin around the area that maps to 0..255, also the marker's radius; the
    // animation takes it as its base size.
    void setInset(float newInset);
    float getInset() const noexcept { return inset; }
    float getXValue() const noexcept { return xValue; }
    float getYValue() const noexcept { return yValue; }
    // Where the marker sits for the current values.
    juce::Point<float> markerPosition() const;

    XYPadAnimation& getAnimation() noexcept { return *animation; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;

    static constexpr float initialInset = 8.0f;
    static constexpr juce::uint32 rippleIntervalMilliseconds = 100;

private:
    void setFromPoint(juce::Point<float> point);

    std::unique_ptr<XYPadAnimation> animation;
    std::unique_ptr<juce::ParameterAttachment> xAttachment;
    std::unique_ptr<juce::ParameterAttachment> yAttachment;
    float xValue = 128.0f;
    float yValue = 128.0f;
    float inset = initialInset;
    juce::uint32 lastRippleTime = 0;
    bool inGesture = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYPadComponent)
};
