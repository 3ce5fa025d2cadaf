// Entry point of the GUI tests. The message manager must exist before any processor or
// component. A test process is no JUCE application, so JUCE leaves Xlib's default error
// handler in place, which ends the process on the first X error; the window tests meet the
// harmless ones of a display without a window manager (atoms only a window manager
// defines), as the application does, which JUCE's own handler ignores. This one ignores
// them too.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

namespace
{
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    XSetErrorHandler(ignoreXError);
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
