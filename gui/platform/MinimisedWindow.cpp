// Compiled on its own (never batched): it needs JUCE's X11 declarations, and Xlib's macros
// must reach no other file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/platform/MinimisedWindow.h"

bool isWindowMinimised(const juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    // JUCE looks the window manager's WM_STATE atom up once, at start, and only if it exists;
    // without it, asking a window's state is an X error (one a tick for the activity display).
    const auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getAtoms().state == None)
        return false;
#endif
    return peer.isMinimised();
}
