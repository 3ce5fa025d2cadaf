// The custom widgets' message-thread work: each widget's paint, and one 16 ms round of the
// lights that can run at once (24 activity dots and 3 pattern LEDs fading, 9 matrix LEDs
// flashing): their timer ticks, then their paints.
#include "gui/look/MivoLookAndFeel.h"
#include "gui/platform/MillisecondClock.h"
#include "gui/widgets/ActivityDot.h"
#include "gui/widgets/DrumIconButton.h"
#include "gui/widgets/LinearDrummingMatrix.h"
#include "gui/widgets/PatternLED.h"
#include "gui/widgets/ScrollableMidiNoteDisplay.h"
#include "gui/widgets/ScrollableNumberDisplay.h"
#include "gui/widgets/SettingsButton.h"
#include "gui/widgets/TransportButton.h"
#include "gui/widgets/VBRandomResetButton.h"
#include "gui/widgets/XYPadComponent.h"
#include "plugin/processor/PluginProcessor.h"
#include "tools/offline/ParameterHost.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>

namespace
{
// A clock source that returns a plain field, so time moves only when the benchmark adds to it; it
// starts at 100000.
class SteppedClock : public MillisecondClock::Source
{
public:
    juce::uint32 now() const noexcept override { return time; }
    juce::uint32 time = 100000;
};

struct Look
{
    // The dark scheme is applied once when the look is built, before any widget uses it.
    Look() { look.applyScheme(ColorScheme::dark()); }
    MivoLookAndFeel look;
};

// Attaches the look, sizes the widget, then repaints it into an image of the same size on each
// iteration.
template <typename Widget>
void paintLoop(benchmark::State& state, Widget& widget, MivoLookAndFeel& look, int width, int height)
{
    widget.setLookAndFeel(&look);
    widget.setBounds(0, 0, width, height);
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    for (auto _ : state)
    {
        widget.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
    // Detaching the look before returning leaves the widget holding no pointer to it when either
    // is destroyed.
    widget.setLookAndFeel(nullptr);
}

using Parameters = mivo::offline::ParameterHost;

// Registers the paint of one widget under its fixed name: the widget make builds over a
// parameter tree of its own, painted at width x height.
template <typename Make>
void registerWidgetPaint(const char* name, int width, int height, Make make)
{
    // The lambda keeps its own copy of make, so each run builds its own look, parameter tree and
    // widget.
    benchmark::RegisterBenchmark(name,
                                 [make, width, height](benchmark::State& state)
                                 {
                                     Look l;
                                     Parameters parameters;
                                     // Declared after the look and parameters, the widget is
                                     // destroyed before both.
                                     const auto widget = make(parameters);
                                     paintLoop(state, *widget, l.look, width, height);
                                 })
        ->Unit(benchmark::kMicrosecond);
}

template <typename Widget>
std::unique_ptr<Widget> asBuilt(Parameters&)
{
    // Default-constructed, with no parameters and no extra setup.
    return std::make_unique<Widget>();
}

std::unique_ptr<PatternLED> litPatternLED(Parameters&)
{
    auto led = std::make_unique<PatternLED>();
    led->setLedColour(juce::Colours::red);
    // Triggered at 120 BPM so the paint shows the LED lit.
    led->trigger(120.0);
    return led;
}

std::unique_ptr<ActivityDot> steadyActivityDot(Parameters&)
{
    auto dot = std::make_unique<ActivityDot>();
    // Triggered in red at 120 BPM so the dot paints lit rather than dark.
    dot->trigger(juce::Colours::red, 120.0);
    return dot;
}

template <typename Display>
std::unique_ptr<Display> whiteTextDisplay(Parameters&)
{
    auto display = std::make_unique<Display>();
    // White text is set on the display before painting.
    display->setTextColour(juce::Colours::white);
    return display;
}

std::unique_ptr<XYPadComponent> designSizeXYPad(Parameters& parameters)
{
    // The pad is bound to the tree's "topographic_x" and "topographic_y" parameters.
    auto pad =
        std::make_unique<XYPadComponent>(*parameters.apvts.getParameter("topographic_x"),
                                         *parameters.apvts.getParameter("topographic_y"), parameters.apvts);
    // 9.6 is the inset the default layout uses for a 174-pixel pad.
    pad->setInset(9.6f);
    return pad;
}

std::unique_ptr<LinearDrummingMatrix> passingMatrix(Parameters& parameters)
{
    auto matrix = std::make_unique<LinearDrummingMatrix>(parameters.apvts, ColorScheme::dark(),
                                                         std::function<void()>());
    // A pass on row 0 so the matrix paints lit.
    matrix->triggerPass(0, 120.0);
    return matrix;
}

// Each widget in its size in the default layout, lit or filled as it shows while playing.
[[maybe_unused]] const bool widgetPaintsRegistered = []
{
    registerWidgetPaint("PaintPatternLEDLit", 72, 58, litPatternLED);
    registerWidgetPaint("PaintActivityDot", 10, 10, steadyActivityDot);
    registerWidgetPaint("PaintBenderButton", 43, 43, asBuilt<VBRandomResetButton>);
    registerWidgetPaint("PaintTransportButton", 72, 44, asBuilt<TransportButton>);
    registerWidgetPaint("PaintSettingsGear", 72, 44, asBuilt<SettingsButton>);
    registerWidgetPaint("PaintDrumIcon", 72, 44, asBuilt<DrumIconButton>);
    registerWidgetPaint("PaintNumberDisplay", 60, 40, whiteTextDisplay<ScrollableNumberDisplay>);
    registerWidgetPaint("PaintNoteDisplay", 120, 40, whiteTextDisplay<ScrollableMidiNoteDisplay>);
    registerWidgetPaint("PaintXYPad", 174, 174, designSizeXYPad);
    registerWidgetPaint("PaintLinearDrummingMatrix", 166, 174, passingMatrix);
    return true;
}();

// Everything that lights at once, in the sizes of the default layout.
struct LightRound
{
    LightRound()
    {
        // Every light is placed at the origin in its default-layout size.
        for (auto& dot : dots)
        {
            dot.setLookAndFeel(&l.look);
            dot.setBounds(0, 0, 10, 10);
        }
        for (auto& led : leds)
        {
            led.setLookAndFeel(&l.look);
            led.setBounds(0, 0, 72, 58);
        }
        matrix.setLookAndFeel(&l.look);
        matrix.setBounds(0, 0, 166, 174);
    }
    ~LightRound()
    {
        // The look is detached from each widget before the members are destroyed.
        for (auto& dot : dots)
            dot.setLookAndFeel(nullptr);
        for (auto& led : leds)
            led.setLookAndFeel(nullptr);
        matrix.setLookAndFeel(nullptr);
    }

    // Every light lit at 120 BPM and past its hold, so that every tick fades.
    void lightAll()
    {
        for (auto& dot : dots)
            dot.trigger(120.0);
        for (auto& led : leds)
            led.trigger(120.0);
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                matrix.getLed(v, c).flashPass(75.0, 125.0, juce::Colours::red);
        // The lights are triggered at the current time; adding 80 ms moves the clock past their
        // hold before the first tick.
        clock.time += 80;
    }

    void tickAll()
    {
        // Each round moves the stepped clock 1 ms before any light ticks.
        clock.time += 1;
        // The 24 dots, then the 3 LEDs, then the 9 matrix LEDs, which is 36 timer ticks per round.
        for (auto& dot : dots)
            dot.timerCallback();
        for (auto& led : leds)
            led.timerCallback();
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                matrix.getLed(v, c).timerCallback();
    }

    // Declared before installed, so the clock exists when it is installed and outlives the
    // installation.
    SteppedClock clock;
    // Declared before the widgets, so the stepped clock is in place while they are built and still
    // in place while they are destroyed.
    MillisecondClock::ScopedSource installed{clock};
    Look l;
    mivo::offline::ParameterHost parameters;
    std::array<ActivityDot, 24> dots;
    std::array<PatternLED, 3> leds;
    // Built from the parameter tree declared just above it.
    LinearDrummingMatrix matrix{parameters.apvts, ColorScheme::dark(), {}};
};

void LightRoundTimers(benchmark::State& state)
{
    LightRound round;
    round.lightAll();
    for (auto _ : state)
    {
        round.tickAll();
        // lightAll leaves the clock at 100080 and each round adds 1, so after 121 rounds (100201)
        // the lights are reset and relit, untimed.
        if (round.clock.time > 100000 + 200)
        {
            state.PauseTiming();
            round.clock.time = 100000;
            round.lightAll();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(LightRoundTimers)->Unit(benchmark::kMicrosecond);

void LightRoundPaint(benchmark::State& state)
{
    LightRound round;
    round.lightAll();
    // One tick first, so the paints show the lights partway through their fade.
    round.tickAll();
    // A single 166 × 174 image, the matrix's size, which holds every light since all are placed at
    // the origin.
    juce::Image image(juce::Image::ARGB, 166, 174, true);
    juce::Graphics g(image);
    for (auto _ : state)
    {
        for (auto& dot : round.dots)
            dot.paintEntireComponent(g, false);
        for (auto& led : round.leds)
            led.paintEntireComponent(g, false);
        round.matrix.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}
BENCHMARK(LightRoundPaint)->Unit(benchmark::kMicrosecond);

} // namespace
