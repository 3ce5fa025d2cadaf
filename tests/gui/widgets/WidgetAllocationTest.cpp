// Drags and timer ticks run many times a second on the message thread; none of them may
// allocate (painting text is the framework's business and is left out).
#include "gui/widgets/ActivityDot.h"
#include "gui/widgets/LinearDrummingMatrix.h"
#include "gui/widgets/PatternLED.h"
#include "gui/widgets/ScrollableNumberDisplay.h"
#include "gui/widgets/XYPadComponent.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ParameterHost.h"

namespace mivo::gui_test
{
namespace
{
using WidgetAllocations = WidgetFixture;
} // namespace

TEST_F(WidgetAllocations, LightAndFlashTicksAllocateNothing)
{
    test::ParameterHost host;
    PatternLED led;
    ActivityDot dot;
    LinearDrummingMatrix matrix{host.apvts, ColorScheme::dark(), {}};
    place(matrix, 166, 174);
    led.trigger(120.0);
    dot.trigger(juce::Colours::red, 120.0);
    matrix.triggerPass(0, 120.0);
    // The framework's timer list may grow on the first start of a timer; a restart reuses it.
    matrix.triggerBlock(1, 0, 120.0);

    test::AllocationCounter allocations;
    for (int i = 0; i < 40; ++i)
    {
        clock.advance(16);
        tick(led);
        tick(dot);
        tick(matrix.getLed(0, 0));
        matrix.triggerBlock(1, 0, 120.0);
        matrix.updateFromParameters();
    }
    EXPECT_EQ(allocations.count(), 0u);
    matrix.setLookAndFeel(nullptr);
}

TEST_F(WidgetAllocations, DragsAndFlingTicksAllocateNothing)
{
    test::ParameterHost host;
    ScrollableNumberDisplay steps;
    juce::SliderParameterAttachment attachment(*host.apvts.getParameter("bd_euclidean_steps"),
                                               steps.valueSlider);
    steps.setRange(2, 32);
    steps.setParameter(host.apvts.getParameter("bd_euclidean_steps"));
    XYPadComponent pad(*host.apvts.getParameter("topographic_x"), *host.apvts.getParameter("topographic_y"),
                       host.apvts);
    pad.setBounds(0, 0, 174, 174);
    press(steps, {10.0f, 300.0f});
    press(pad, {10.0f, 10.0f});
    const auto stepsEvent = mouseEvent(steps, {10.0f, 250.0f});
    const auto padEvent = mouseEvent(pad, {90.0f, 60.0f});

    {
        test::AllocationCounter allocations;
        for (int i = 0; i < 20; ++i)
        {
            clock.advance(10);
            steps.mouseDrag(stepsEvent);
            pad.mouseDrag(padEvent);
        }
        EXPECT_EQ(allocations.count(), 0u);
    }
    release(pad, {90.0f, 60.0f});
    steps.mouseDrag(mouseEvent(steps, {10.0f, 100.0f}));
    release(steps, {10.0f, 100.0f});
    ASSERT_TRUE(steps.getScrollHelper().isFlinging());
    test::AllocationCounter allocations;
    while (steps.getScrollHelper().isFlinging())
        steps.getScrollHelper().timerCallback();
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace mivo::gui_test
