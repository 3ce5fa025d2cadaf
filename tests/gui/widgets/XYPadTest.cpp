/*
 * Tests the XY pad component bound to two host parameters: the values it starts from and follows,
 * how a point maps to 0..255 on each axis, the order in which gestures begin, and when it asks its
 * animation layer for ripples. It also checks how the layer sits over it, what happens on an axis
 * without span, that gestures end if the pad is destroyed mid-press, and some default pixels. The
 * fixture makes the pad 200 x 200, so with inset 8 each axis spans 184 pixels.
 */
#include "gui/widgets/XYPadComponent.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tests/support/ParameterHost.h"
#include "tools/mivo-snapshot/WidgetGallery.h"

namespace mivo::gui_test
{
namespace
{
class XYPad : public WidgetFixture
{
protected:
    XYPad() { pad.setBounds(0, 0, 200, 200); }

    void dragTo(juce::Point<float> at) { pad.mouseDrag(mouseEvent(pad, at)); }

    test::ParameterHost host;
    // Declared before the pad, so the pad is destroyed first and the gesture ends it sends on
    // destruction still reach this counter.
    GestureCounter gestures{host};
    XYPadComponent pad{*host.apvts.getParameter("topographic_x"), *host.apvts.getParameter("topographic_y"),
                       host.apvts};
};

// Records the order in which gestures begin.
struct GestureOrder : juce::AudioProcessorParameter::Listener
{
    std::vector<int> begun;
    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int index, bool starting) override
    {
        if (starting)
            begun.push_back(index);
    }
};
} // namespace

TEST_F(XYPad, StartsFromTheParametersAndFollowsThemWithoutInput)
{
    EXPECT_EQ(pad.getXValue(), 45.0f);
    EXPECT_EQ(pad.getYValue(), 220.0f);
    host.set("topographic_x", 100.0f);
    EXPECT_EQ(pad.getXValue(), 100.0f);
    EXPECT_EQ(pad.getInset(), 8.0f);
    const auto marker = pad.markerPosition();
    // The marker is inset plus span times value / 255 on x; y is flipped, so 220 lies 184 x (1 -
    // 220/255) below the top inset.
    EXPECT_FLOAT_EQ(marker.x, 8.0f + 184.0f * 100.0f / 255.0f);
    EXPECT_FLOAT_EQ(marker.y, 8.0f + 184.0f * (1.0f - 220.0f / 255.0f));
}

TEST_F(XYPad, PointsMapToValuesWithHalvesToEvenAndClamp)
{
    const struct
    {
        float x, y, mapX, mapY;
    } cases[] = {{8, 8, 0, 255}, {192, 192, 255, 0}, {100, 100, 128, 128}, {-50, 300, 0, 0}, {4, 500, 0, 0}};
    for (const auto& c : cases)
    {
        press(pad, {c.x, c.y});
        release(pad, {c.x, c.y});
        EXPECT_EQ(host.valueOf("topographic_x"), c.mapX) << c.x << "," << c.y;
        EXPECT_EQ(host.valueOf("topographic_y"), c.mapY) << c.x << "," << c.y;
    }
}

TEST_F(XYPad, GesturesBeginXThenYAndAnEqualValueSendsNothing)
{
    // The first press sets both values to 128, so the second press starts from the same values.
    press(pad, {100.0f, 100.0f});
    release(pad, {100.0f, 100.0f});
    GestureOrder order;
    auto* x = host.apvts.getParameter("topographic_x");
    auto* y = host.apvts.getParameter("topographic_y");
    x->addListener(&order);
    y->addListener(&order);

    int changes = 0;
    struct Count : juce::AudioProcessorParameter::Listener
    {
        int& n;
        explicit Count(int& c)
            : n(c)
        {
        }
        void parameterValueChanged(int, float) override { ++n; }
        void parameterGestureChanged(int, bool) override {}
    } count{changes};
    x->addListener(&count);
    y->addListener(&count);

    press(pad, {100.0f, 100.0f});
    // 92.4 / 184 x 255 is about 128.05, which still rounds to 128, so both gestures begin but no
    // value change is sent.
    dragTo({100.4f, 100.0f});
    release(pad, {100.4f, 100.0f});
    EXPECT_EQ(order.begun, (std::vector<int>{x->getParameterIndex(), y->getParameterIndex()}));
    EXPECT_EQ(changes, 0) << "128, 128 again";
    // The listeners are locals, so they are removed before they go out of scope while the
    // parameters live on.
    x->removeListener(&order);
    y->removeListener(&order);
    x->removeListener(&count);
    y->removeListener(&count);
}

TEST_F(XYPad, RipplesOnPressReleaseAndAtMostEvery100MillisecondsOfDrag)
{
    // Each request is three ripples; the layer's timer never runs here, so all stay.
    auto& animation = pad.getAnimation();
    const auto requests = [&animation] { return animation.countActiveRipples() / 3; };
    click(pad, {50.0f, 50.0f});
    EXPECT_EQ(requests(), 2);

    press(pad, {50.0f, 50.0f});
    for (int t = 10; t <= 1000; t += 10)
    {
        clock.advance(10);
        dragTo({50.0f + float(t) / 10.0f, 50.0f});
    }
    release(pad, {150.0f, 50.0f});
    // The press and the release each add one request, and the hundred drags over 1000 ms add at
    // most one per 100 ms, ten in all: 12.
    EXPECT_EQ(requests(), 2 + 12);

    animation.setAnimationEnabled(false);
    // With the layer switched off, a click adds no ripples.
    click(pad, {50.0f, 50.0f});
    EXPECT_EQ(requests(), 14);
}

TEST_F(XYPad, AnimationCoversThePadLetsClicksThroughAndTakesTheInset)
{
    auto& animation = pad.getAnimation();
    EXPECT_EQ(animation.getBounds(), pad.getLocalBounds());
    bool self = true, children = true;
    animation.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_EQ(pad.getNumChildComponents(), 1);
    pad.setInset(9.6f);
    EXPECT_EQ(animation.getBaseSize(), 9.6f);
    EXPECT_FALSE(pad.getWantsKeyboardFocus());
}

TEST_F(XYPad, AnAxisWithoutSpanIsNotSet)
{
    pad.setBounds(0, 0, 16, 200); // width 16 = 2 x inset: no horizontal span
    press(pad, {8.0f, 8.0f});
    release(pad, {8.0f, 8.0f});
    // x keeps its starting 45; y at the top inset maps to 255.
    EXPECT_EQ(host.valueOf("topographic_x"), 45.0f);
    EXPECT_EQ(host.valueOf("topographic_y"), 255.0f);
}

TEST_F(XYPad, APadDestroyedMidPressEndsItsGestures)
{
    auto doomed = std::make_unique<XYPadComponent>(*host.apvts.getParameter("topographic_x"),
                                                   *host.apvts.getParameter("topographic_y"), host.apvts);
    doomed->setBounds(0, 0, 100, 100);
    press(*doomed, {50.0f, 50.0f});
    // A press begins a gesture on both parameters; resetting the pointer before any release must
    // end each of them once.
    EXPECT_EQ(gestures.totalBegins(), 2);
    EXPECT_EQ(gestures.totalEnds(), 0);
    doomed.reset();
    EXPECT_EQ(gestures.ends("topographic_x"), 1);
    EXPECT_EQ(gestures.ends("topographic_y"), 1);
}

TEST_F(XYPad, DefaultPixels)
{
    const auto& dark = ColorScheme::dark();
    pad.setBounds(0, 0, 174, 174);
    pad.setInset(9.6f);
    const auto image = snapshot::renderWidget(pad, dark);
    EXPECT_EQ(hex(pixel(image, 36, 30)), "#9b74f6");
    EXPECT_EQ(hex(pixel(image, 87, 0)), "#595e5f");
    // (87, 87) is the middle of this 174-pixel pad and must show the plain background.
    EXPECT_EQ(hex(pixel(image, 87, 87)), hex(dark.background));
}

} // namespace mivo::gui_test
