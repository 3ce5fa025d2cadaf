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

// JUCE looks the window manager's WM_STATE atom up once, only if it exists, and can tell a
// minimised window only when it does. Without a window manager nobody defines it; this
// connection defines it first and holds it until the tests end (an X server may forget its
// atoms once its last client leaves).
Display* defineWindowManagerAtoms()
{
    auto* display = XOpenDisplay(nullptr);
    if (display != nullptr)
        XInternAtom(display, "WM_STATE", False);
    return display;
}
} // namespace

int main(int argc, char** argv)
{
    XSetErrorHandler(ignoreXError);
    testing::InitGoogleTest(&argc, argv);
    auto* atomsHolder = defineWindowManagerAtoms();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    if (atomsHolder != nullptr)
        XCloseDisplay(atomsHolder);
    return result;
}
