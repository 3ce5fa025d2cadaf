/*
 * Routes now() to the last installed test source, or to the system counter when none is; each
 * ScopedSource restores its predecessor, so scopes must nest.
 */
#include "gui/platform/MillisecondClock.h"

namespace MillisecondClock
{
namespace
{
const Source* installed = nullptr;
} // namespace

juce::uint32 now() noexcept
{
    return installed != nullptr ? installed->now() : juce::Time::getMillisecondCounter();
}

ScopedSource::ScopedSource(const Source& source)
    : previous(installed)
{
    installed = &source;
}

ScopedSource::~ScopedSource()
{
    installed = previous;
}
} // namespace MillisecondClock
