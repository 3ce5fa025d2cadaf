/*
 * Turns a vertical drag into a value and can continue the motion as a fling. beginDrag stops any
 * fling and anchors the start point. dragTo maps the pixel offset from that start. record keeps
 * the last four pointer samples, which endDrag turns into a starting velocity. While flinging,
 * each timer tick adds the velocity, shrinks it, and reports whole-number changes through
 * onValueChanged.
 */
#include "gui/widgets/KineticScrollHelper.h"

#include "gui/platform/MillisecondClock.h"

#include <cmath>

KineticScrollHelper::~KineticScrollHelper()
{
    stopTimer();
}

double KineticScrollHelper::nearest(double x)
{
    return std::round(x);
}

void KineticScrollHelper::setRange(double newMinimum, double newMaximum)
{
    minimum = newMinimum;
    // A maximum below the minimum is raised to it, so clamp always has a valid range.
    maximum = juce::jmax(newMinimum, newMaximum);
}

void KineticScrollHelper::beginDrag(double startAt, int y)
{
    stop();
    value = startAt;
    startValue = startAt;
    startY = y;
    sampleCount = 0;
    record(y);
}

double KineticScrollHelper::dragTo(int y, double unitsPerPixel)
{
    record(y);
    // Moving up gives a positive offset: 10 px up at 0.5 units per pixel adds 5 to the start
    // value.
    value = clamp(startValue + double(startY - y) * unitsPerPixel);
    return value;
}

void KineticScrollHelper::record(int y)
{
    // A full window drops its oldest sample, so it always holds the latest four.
    if (sampleCount == int(samples.size()))
    {
        for (std::size_t i = 1; i < samples.size(); ++i)
            samples[i - 1] = samples[i];
        --sampleCount;
    }
    samples[std::size_t(sampleCount++)] = {y, juce::int64(MillisecondClock::now())};
}

double KineticScrollHelper::releaseVelocity() const
{
    // A release needs two samples, and the last movement must fall within 100 ms; otherwise the
    // pointer is treated as at rest.
    if (sampleCount < 2)
        return 0.0;
    const auto& last = samples[std::size_t(sampleCount - 1)];
    if (last.time - samples[std::size_t(sampleCount - 2)].time > sampleWindowMilliseconds)
        return 0.0;

    // Walks back to the oldest sample still within 100 ms of the last. For example, y 200 at 0 ms,
    // 180 at 40 ms and 160 at 80 ms give dt 80, so 40 / 80 × 16 × 0.05 = 0.4 units per tick.
    int first = sampleCount - 2;
    while (first > 0 && last.time - samples[std::size_t(first - 1)].time <= sampleWindowMilliseconds)
        --first;
    const auto dt = double(last.time - samples[std::size_t(first)].time);
    if (dt <= 0.0)
        return 0.0;
    return double(samples[std::size_t(first)].y - last.y) / dt * tickMilliseconds * flingUnitsPerPixel;
}

void KineticScrollHelper::endDrag()
{
    const auto v = releaseVelocity();
    // Slow releases start no fling. The drag's last value stays as it is, without a final
    // whole-number report.
    if (std::abs(v) < minimumVelocity)
        return;
    velocity = juce::jlimit(-maxVelocity, maxVelocity, v);
    flinging = true;
    // The fling's first report happens only after the value crosses to a different whole number.
    lastReported = nearest(value);
    startTimer(tickMilliseconds);
}

void KineticScrollHelper::stop()
{
    stopTimer();
    flinging = false;
    velocity = 0.0;
}

void KineticScrollHelper::timerCallback()
{
    value = clamp(value + velocity);
    velocity *= decay;

    const auto whole = nearest(value);
    if (whole != lastReported)
    {
        lastReported = whole;
        if (onValueChanged)
            onValueChanged(whole);
    }

    // A fling that ends sends the rounded value once more, even if that value was just reported.
    if (std::abs(velocity) < minimumVelocity)
    {
        stop();
        if (onValueChanged)
            onValueChanged(nearest(value));
    }
}
