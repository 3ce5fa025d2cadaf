#pragma once

#include "gui/look/MivoLookAndFeel.h"
#include "gui/platform/MillisecondClock.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

namespace mivo::gui_test
{

// A widget alone: the manual clock and a look-and-feel holding the dark scheme. Widgets
// declared in a test outlive neither.
class WidgetFixture : public ::testing::Test
{
protected:
    WidgetFixture() { look.applyScheme(ColorScheme::dark()); }

    // The widget at size, drawing with the dark scheme.
    void place(juce::Component& widget, int width, int height)
    {
        widget.setLookAndFeel(&look);
        widget.setBounds(0, 0, width, height);
    }

    juce::Colour scheme(int id) const { return look.findColour(id); }

    ManualClock clock;
    MillisecondClock::ScopedSource clockInstalled{clock};
    MivoLookAndFeel look;
};

// Counts a component's repaint requests: the framework sends each one of a visible
// component to its cached image. The component owns the counter; render it only after
// countRepaints's counter is removed (setCachedComponentImage(nullptr)).
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++repaints;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++repaints;
        return true;
    }
    void releaseResources() override {}

    int repaints = 0;
};

inline RepaintCounter& countRepaints(juce::Component& component)
{
    auto* counter = new RepaintCounter();
    component.setVisible(true);
    component.setCachedComponentImage(counter);
    counter->repaints = 0;
    return *counter;
}

} // namespace mivo::gui_test
