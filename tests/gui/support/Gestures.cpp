/*
 * Counts parameter change gestures for one processor: the constructor subscribes to every
 * parameter, each begin or end notification bumps a per-index counter, and the queries turn a
 * parameter id back into its index to read those counters. The processor must outlive the counter,
 * since the destructor walks its parameters again to unsubscribe.
 */
#include "tests/gui/support/Gestures.h"

#include <gtest/gtest.h>

namespace mivo::gui_test
{

GestureCounter::GestureCounter(juce::AudioProcessor& p)
    : processor(p)
{
    // Only the parameters the processor reports at this moment are watched.
    for (auto* parameter : processor.getParameters())
        parameter->addListener(this);
}

GestureCounter::~GestureCounter()
{
    for (auto* parameter : processor.getParameters())
        parameter->removeListener(this);
}

void GestureCounter::parameterGestureChanged(int parameterIndex, bool gestureIsStarting)
{
    // operator[] creates a zero entry on first use, so the first begin for index 3 leaves
    // beginCounts[3] at 1.
    ++(gestureIsStarting ? beginCounts : endCounts)[parameterIndex];
}

namespace
{
int indexOf(juce::AudioProcessor& processor, const juce::String& parameterId)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter))
            if (withId->paramID == parameterId)
                return parameter->getParameterIndex();
    // A missing id is a non-fatal test failure, and -1 is then looked up in the map like any other
    // index.
    ADD_FAILURE() << "no parameter " << parameterId;
    return -1;
}

int countOf(const std::map<int, int>& counts, int index)
{
    const auto found = counts.find(index);
    return found == counts.end() ? 0 : found->second;
}
} // namespace

int GestureCounter::begins(const juce::String& parameterId) const
{
    return countOf(beginCounts, indexOf(processor, parameterId));
}

int GestureCounter::ends(const juce::String& parameterId) const
{
    return countOf(endCounts, indexOf(processor, parameterId));
}

int GestureCounter::totalBegins() const
{
    int total = 0;
    for (const auto& [index, count] : beginCounts)
        total += count;
    return total;
}

int GestureCounter::totalEnds() const
{
    int total = 0;
    for (const auto& [index, count] : endCounts)
        total += count;
    return total;
}

} // namespace mivo::gui_test
