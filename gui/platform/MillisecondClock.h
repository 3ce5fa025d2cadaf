#pragma once

#include <juce_core/juce_core.h>

// The one millisecond clock every widget reads (fades, flings, flashes, double-click
// windows), so that tests can move time by hand instead of sleeping. Message thread only.
namespace MillisecondClock
{
// The current time: the system's millisecond counter unless a Source is installed.
juce::uint32 now() noexcept;

// A replacement time source for tests.
class Source
{
public:
    virtual ~Source() = default;
    virtual juce::uint32 now() const noexcept = 0;
};

// Installs a source for its lifetime and puts the previous one back.
class ScopedSource
{
public:
    explicit ScopedSource(const Source& source);
    ~ScopedSource();

    ScopedSource(const ScopedSource&) = delete;
    ScopedSource& operator=(const ScopedSource&) = delete;

private:
    const Source* previous;
};
} // namespace MillisecondClock
