#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <functional>

// The drag and release fling shared by the scrolling value displays: a vertical drag maps
// pixels to value units from where it began, and a quick release keeps the value moving,
// slowing by 7 % per 16 ms tick. Times come from MillisecondClock (monotonic, injectable).
class KineticScrollHelper : public juce::Timer
{
public:
    KineticScrollHelper() = default;
    ~KineticScrollHelper() override;

    // Whole values during a fling, and once more when it stops.
    std::function<void(double)> onValueChanged;

    void setRange(double minimum, double maximum);
    void beginDrag(double value, int y);
    // The clamped, not yet whole, value for the pointer at y.
    double dragTo(int y, double unitsPerPixel);
    // Starts a fling when the last movements were quick enough.
    void endDrag();
    void stop();
    void timerCallback() override;

    bool isFlinging() const noexcept { return flinging; }
    double getVelocity() const noexcept { return velocity; }
    double getValue() const noexcept { return value; }
    double getMinimum() const noexcept { return minimum; }
    double getMaximum() const noexcept { return maximum; }

    static constexpr int tickMilliseconds = 16;
    static constexpr double maxVelocity = 20.0;
    static constexpr double decay = 0.93;
    static constexpr double minimumVelocity = 0.1;
    static constexpr juce::int64 sampleWindowMilliseconds = 100;
    static constexpr double flingUnitsPerPixel = 0.05;

    // Halves away from zero (juce::roundToInt would send 16.5 to 16).
    static double nearest(double x);

private:
    struct Sample
    {
        int y = 0;
        juce::int64 time = 0;
    };

    void record(int y);
    double releaseVelocity() const;
    double clamp(double v) const { return juce::jlimit(minimum, maximum, v); }

    std::array<Sample, 4> samples{};
    int sampleCount = 0;
    double minimum = 0.0;
    double maximum = 127.0;
    double value = 0.0;
    double velocity = 0.0;
    double lastReported = 0.0;
    int startY = 0;
    double startValue = 0.0;
    bool flinging = false;
};
