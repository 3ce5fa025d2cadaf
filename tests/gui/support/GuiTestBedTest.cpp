/*
 * Checks the GUI test bed itself: the update address points at a dead port, the wrapper choice
 * applies once, the manual clock feeds the widgets' clock, and the mouse, pixel and gesture
 * helpers report what reached the component.
 */
#include "tests/gui/support/GuiTestBed.h"

#include "core/bindings/update/ManifestRequest.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

// An empty subclass, so TEST_F has a fixture of its own name.
class TestBed : public GuiTestBed
{
};

TEST_F(TestBed, TheUpdateCheckCanReachOnlyAClosedLoopbackPort)
{
    const auto address = configFolder()
                             .getChildFile(core::bindings::update::addressOverrideFileName)
                             .loadFileAsString()
                             .trim();
    ASSERT_TRUE(address.startsWith("http://127.0.0.1:")) << address;
    const int port = address.fromLastOccurrenceOf(":", false, false).getIntValue();
    ASSERT_GT(port, 0);
    juce::StreamingSocket socket;
    // Connecting with a 500 ms timeout must fail, which shows the port is closed.
    EXPECT_FALSE(socket.connect("127.0.0.1", port, 500)) << "something listens on " << port;
    EXPECT_TRUE(home.dataFolder().isAChildOf(home.path()));
}

TEST_F(TestBed, BuildsTheStandaloneOrThePlugin)
{
    EXPECT_TRUE(makeProcessor(Wrapper::standalone).isStandalone());
    // Each call replaces the previous processor held by the bed.
    EXPECT_FALSE(makeProcessor(Wrapper::plugin).isStandalone());
    // Built directly, after the bed has reset the wrapper type, this processor is not standalone.
    EXPECT_FALSE(KorvelZQRMivoProcessor().isStandalone()) << "the choice does not stick";
}

TEST_F(TestBed, WidgetsReadTheManualClock)
{
    clock.set(5000);
    EXPECT_EQ(MillisecondClock::now(), 5000u);
    clock.advance(16);
    EXPECT_EQ(MillisecondClock::now(), 5016u);
    {
        ManualClock other;
        other.set(7);
        // The inner source wins while it lives; leaving the block restores the bed's clock.
        MillisecondClock::ScopedSource inner(other);
        EXPECT_EQ(MillisecondClock::now(), 7u);
    }
    EXPECT_EQ(MillisecondClock::now(), 5016u);
}

TEST_F(TestBed, MouseHelpersReachTheComponentsHandlers)
{
    struct Recorder : juce::Component
    {
        juce::StringArray seen;
        void mouseDown(const juce::MouseEvent& e) override { seen.add("down " + e.position.toString()); }
        void mouseDrag(const juce::MouseEvent& e) override
        {
            seen.add("drag " + juce::String(e.getDistanceFromDragStartX()));
        }
        void mouseUp(const juce::MouseEvent&) override { seen.add("up"); }
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& w) override
        {
            seen.add("wheel " + juce::String(w.deltaY));
        }
    } recorder;
    recorder.setSize(100, 100);
    click(recorder, {10.0f, 20.0f});
    // Two steps from x 0 to 40 give drags at 20 and 40, both measured from the press at 0.
    drag(recorder, {0.0f, 0.0f}, {40.0f, 0.0f}, 2);
    wheel(recorder, {5.0f, 5.0f}, 0.5f);
    EXPECT_EQ(recorder.seen.joinIntoString("|"), "down 10, 20|up|down 0, 0|drag 20|drag 40|up|wheel 0.5");
}

TEST_F(TestBed, PixelHelpersReadWhatWasPainted)
{
    struct Painted : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            g.fillAll(juce::Colour(0xff101010));
            g.setColour(juce::Colour(0xffff4757));
            // A 3 by 2 rectangle gives the six red pixels counted below.
            g.fillRect(0, 0, 3, 2);
        }
    } painted;
    painted.setSize(10, 10);
    const auto image = render(painted);
    EXPECT_EQ(image.getWidth(), 10);
    EXPECT_EQ(pixel(image, 2, 1), juce::Colour(0xffff4757));
    EXPECT_EQ(hex(pixel(image, 5, 5)), "#101010");
    EXPECT_EQ(countPixels(image, juce::Colour(0xffff4757)), 6);
    // ff4a5a differs from ff4757 by 3 in green and in blue, so it matches within 3 and not within
    // 2.
    EXPECT_EQ(countPixels(image, juce::Colour(0xffff4a5a), 3), 6);
    EXPECT_EQ(countPixels(image, juce::Colour(0xffff4a5a), 2), 0);
}

TEST_F(TestBed, GesturesAreCountedPerParameter)
{
    auto& p = makeProcessor();
    GestureCounter gestures(p);
    auto* density = p.apvts.getParameter("density_bd");
    ASSERT_NE(density, nullptr);
    // Only density_bd gets a gesture, so density_sd stays at 0 and both totals at 1.
    density->beginChangeGesture();
    density->setValueNotifyingHost(0.3f);
    density->endChangeGesture();
    EXPECT_EQ(gestures.begins("density_bd"), 1);
    EXPECT_EQ(gestures.ends("density_bd"), 1);
    EXPECT_EQ(gestures.begins("density_sd"), 0);
    EXPECT_EQ(gestures.totalBegins(), 1);
    EXPECT_EQ(gestures.totalEnds(), 1);
}
