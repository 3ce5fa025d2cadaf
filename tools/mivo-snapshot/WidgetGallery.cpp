/*
 * Builds the review images of the custom widgets. renderWidget paints one component offscreen
 * through a look-and-feel with the scheme applied. renderWidgetGallery walks each widget through
 * its states and adds one image after each change, so the order of the calls decides what each
 * image shows. A ParameterHost supplies the parameter state that the pad and the matrix need,
 * without a full processor.
 */
#include "tools/mivo-snapshot/WidgetGallery.h"

#include "gui/look/MivoLookAndFeel.h"
#include "gui/widgets/DrumIconButton.h"
#include "gui/widgets/LinearDrummingMatrix.h"
#include "gui/widgets/PatternLED.h"
#include "gui/widgets/SettingsButton.h"
#include "gui/widgets/TransportButton.h"
#include "gui/widgets/VBRandomResetButton.h"
#include "gui/widgets/XYPadComponent.h"
#include "plugin/processor/PluginProcessor.h"
#include "tools/offline/ParameterHost.h"

namespace mivo::snapshot
{
namespace
{
// Sizes in the default 1050 x 467 layout.
constexpr int ledWidth = 72, ledHeight = 58;
constexpr int headerButtonWidth = 72, headerButtonHeight = 44;
constexpr int benderSize = 43;
constexpr int padSize = 174;
constexpr float padInset = 9.6f;
constexpr int matrixWidth = 166, matrixHeight = 174;
} // namespace

juce::Image renderWidget(juce::Component& widget, const ColorScheme& scheme)
{
    MivoLookAndFeel look;
    look.applyScheme(scheme);
    widget.setLookAndFeel(&look);
    // jmax keeps the image at least 1 x 1 pixel when a widget has no size yet.
    juce::Image image(juce::Image::ARGB, juce::jmax(widget.getWidth(), 1), juce::jmax(widget.getHeight(), 1),
                      true);
    {
        juce::Graphics g(image);
        g.fillAll(scheme.background);
        widget.paintEntireComponent(g, false);
    }
    // Cleared before the local look is destroyed, so the widget is not left pointing at a dead
    // object.
    widget.setLookAndFeel(nullptr);
    return image;
}

std::vector<GalleryImage> renderWidgetGallery(const ColorScheme& scheme)
{
    std::vector<GalleryImage> images;
    // Each call snapshots the widget as it stands at that moment, under the given name.
    const auto add = [&](const char* name, juce::Component& widget) {
        images.push_back({name, renderWidget(widget, scheme)});
    };

    PatternLED led;
    led.setBounds(0, 0, ledWidth, ledHeight);
    led.setLedColour(scheme.bd);
    add("led-bd-dark", led);
    led.trigger(120.0);
    add("led-bd-lit", led);

    TransportButton transport;
    transport.setBounds(0, 0, headerButtonWidth, headerButtonHeight);
    add("transport-stopped", transport);
    transport.setPlayingState(true);
    add("transport-playing", transport);

    SettingsButton settings;
    settings.setBounds(0, 0, headerButtonWidth, headerButtonHeight);
    add("settings-gear", settings);
    settings.setOpen(true);
    add("settings-gear-open", settings);
    // Closed again first, so the download image differs from the plain gear only by its icon.
    settings.setOpen(false);
    settings.setShowDownloadIcon(true);
    add("settings-download", settings);

    DrumIconButton drum;
    drum.setBounds(0, 0, headerButtonWidth, headerButtonHeight);
    add("drum", drum);
    drum.setActive(true);
    add("drum-active", drum);

    VBRandomResetButton bender;
    bender.setBounds(0, 0, benderSize, benderSize);
    add("bender-random", bender);
    bender.setMode("RESET");
    add("bender-reset", bender);
    // A synthetic one-click press at the origin, so the pressed state is drawn without a real
    // mouse.
    bender.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &bender, &bender, juce::Time(), {}, juce::Time(), 1,
                                      false));
    add("bender-pressed", bender);

    mivo::offline::ParameterHost parameters;
    // The pad binds to the host's topographic_x and topographic_y parameters; both ids must exist
    // in the layout, because the pointers are dereferenced.
    XYPadComponent pad(*parameters.apvts.getParameter("topographic_x"),
                       *parameters.apvts.getParameter("topographic_y"), parameters.apvts);
    pad.setBounds(0, 0, padSize, padSize);
    pad.setInset(padInset);
    add("pad-default", pad);

    // Notes of the three voices and a touch, a few ticks in: the layer reads its colours
    // when an entry starts, so the scheme is in place before.
    MivoLookAndFeel padLook;
    padLook.applyScheme(scheme);
    // This look is set only around the animation calls; add then paints the pad through
    // renderWidget's own look.
    pad.setLookAndFeel(&padLook);
    auto& animation = pad.getAnimation();
    animation.triggerNotePulse(0, 0.0, 127);
    animation.triggerNotePulse(1, 1.0, 90);
    animation.triggerNotePulse(2, 2.5, 40);
    // Each timerCallback advances the animation by one tick by hand, since no timer runs here; the
    // fourth pulse and the touch begin after the first tick.
    animation.timerCallback();
    animation.triggerNotePulse(0, 3.0, 110);
    animation.triggerUserRipple(120.0f, 60.0f);
    animation.timerCallback();
    pad.setLookAndFeel(nullptr);
    add("pad-animation", pad);

    // The matrix reads the same host parameters and is drawn twice: once idle, then once after a
    // pass is triggered, with the second image named for bd.
    LinearDrummingMatrix matrix(parameters.apvts, scheme, {});
    matrix.setBounds(0, 0, matrixWidth, matrixHeight);
    add("matrix-default", matrix);
    matrix.triggerPass(0, 120.0);
    add("matrix-pass-bd", matrix);
    return images;
}

} // namespace mivo::snapshot
