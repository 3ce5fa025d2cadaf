// The standalone application's entry point, in place of the one JUCE's wrapper defines: it
// makes the wrapper's own settings file safe to read before the wrapper reads it, then starts
// the wrapper's application as JUCE's entry point would.
#include "plugin/StandaloneWrapperSettings.h"

#include <juce_events/juce_events.h>

// Defined by JUCE's standalone wrapper.
juce::JUCEApplicationBase* juce_CreateApplication();

int main(int argc, char* argv[])
{
    // When the refused file cannot be moved the wrapper reads it all the same: there is no
    // way to start it without its file, and a file it can read is the common case.
    (void)setAsideUnreadableWrapperSettings(getWrapperSettingsFile());

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
