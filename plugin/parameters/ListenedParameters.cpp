/*
 * Copies the parameter table's listened IDs into a JUCE string array, keeping their order.
 */
#include "plugin/parameters/ListenedParameters.h"

#include "core/bindings/parameters/ParameterTable.h"

juce::StringArray makeListenedParameterIds()
{
    juce::StringArray ids;
    for (const char* id : core::bindings::parameters::listenedIds())
        ids.add(id);
    return ids;
}
