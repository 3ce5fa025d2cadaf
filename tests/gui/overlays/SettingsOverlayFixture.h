#pragma once

#include "gui/overlays/settings/SettingsOverlay.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/support/MessagePump.h"

#include <memory>

namespace mivo::gui_test
{

// An editor at 1050 x 467 in a host window, so that the overlay's lists and backdrop find
// their top-level component, with the settings overlay opened through the editor's toggle.
class SettingsOverlayFixture : public GuiTestBed
{
protected:
    ~SettingsOverlayFixture() override
    {
        editor.reset();
        mivo::test::runCallsPostedSoFar();
    }

    SettingsOverlay& openSettings(Wrapper wrapper = Wrapper::standalone)
    {
        if (processor == nullptr)
            makeProcessor(wrapper);
        editor = openEditor();
        host.setBounds(0, 0, editor->getWidth(), editor->getHeight());
        host.addAndMakeVisible(*editor);
        editor->setSettingsOpen(true);
        return overlay();
    }

    SettingsOverlay& overlay() { return *editor->getSettingsOverlay(); }

    // The overlay's own values at the time the test reads them.
    juce::Rectangle<int> boundsOf(juce::Component& c) { return c.getBounds(); }

    juce::Component host;
    std::unique_ptr<KorvelZQRMivoEditor> editor;
};

} // namespace mivo::gui_test
