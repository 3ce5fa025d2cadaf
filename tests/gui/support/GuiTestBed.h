#pragma once

#include "gui/editor/KorvelZQRMivoEditor.h"
#include "gui/platform/MillisecondClock.h"
#include "plugin/processor/PluginProcessor.h"
#include "tests/gui/support/Gestures.h"
#include "tests/gui/support/Mouse.h"
#include "tests/gui/support/Pixels.h"
#include "tests/gui/support/WebPageRecorder.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mivo::gui_test
{

// The widgets' clock, moved by hand.
class ManualClock : public MillisecondClock::Source
{
public:
    juce::uint32 now() const noexcept override { return time; }
    void advance(juce::uint32 milliseconds) { time += milliseconds; }
    void set(juce::uint32 milliseconds) { time = milliseconds; }

private:
    juce::uint32 time = 100000;
};

// A port on the loopback address where nothing listens: a socket was bound to it and closed.
int closedLoopbackPort();

// Every GUI test starts here: a fresh home whose update check can only reach a closed
// loopback port, the manual clock installed, web pages recorded instead of opened, and a
// processor built as the standalone application or as a plug-in. Timers are driven by calling
// timerCallback(), never by sleeping.
class GuiTestBed : public ::testing::Test
{
protected:
    enum class Wrapper
    {
        standalone,
        plugin
    };

    GuiTestBed();
    ~GuiTestBed() override;

    KorvelZQRMivoProcessor& makeProcessor(Wrapper wrapper = Wrapper::standalone);
    // The processor's editor (the processor is made as the standalone first when missing).
    std::unique_ptr<KorvelZQRMivoEditor> openEditor();

    juce::File configFolder() const { return home.dataFolder().getChildFile("Config"); }

    // The processor's parameter by id, and its value in the parameter's own units.
    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        return *processor->apvts.getParameter(id);
    }
    float valueOf(const juce::String& id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
    void set(const juce::String& id, float value)
    {
        parameter(id).setValueNotifyingHost(parameter(id).convertTo0to1(value));
    }

    mivo::test::TemporaryHome home;
    ManualClock clock;
    WebPageRecorder webPages;
    std::unique_ptr<KorvelZQRMivoProcessor> processor;

private:
    MillisecondClock::ScopedSource clockInstalled{clock};
    WebPageOpener::ScopedLauncher webPagesInstalled{webPages};
};

// Drives a timer through n of its ticks at once, without waiting for them.
inline void tick(juce::Timer& timer, int times = 1)
{
    for (int i = 0; i < times; ++i)
        timer.timerCallback();
}

} // namespace mivo::gui_test
