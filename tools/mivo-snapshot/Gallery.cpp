/*
 * Renders the knob gallery and writes images as PNG files. renderKnob draws one slider offscreen
 * with a look-and-feel that has the scheme applied. renderGallery collects eight knob images
 * followed by the widget gallery's images. writeGallery saves each image through writePng, which
 * encodes in memory and then writes the file atomically.
 */
#include "tools/mivo-snapshot/Gallery.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "gui/look/BipolarKnobLookAndFeel.h"
#include "gui/look/PatternKnobLookAndFeel.h"
#include "tools/mivo-snapshot/WidgetGallery.h"

namespace mivo::snapshot
{

juce::Image renderKnob(KnobKind kind, double position, juce::Colour arcColour, const ColorScheme& scheme,
                       int size)
{
    PatternKnobLookAndFeel patternLook;
    BipolarKnobLookAndFeel bipolarLook;
    // Both looks are built so that either one can be picked by reference; only the picked one gets
    // the scheme.
    MivoLookAndFeel& look = kind == KnobKind::pattern ? static_cast<MivoLookAndFeel&>(patternLook)
                                                      : static_cast<MivoLookAndFeel&>(bipolarLook);
    look.applyScheme(scheme);

    juce::Slider knob(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel(&look);
    // With the range 0 to 1, the proportional position is the value itself, so 0.25 sets a value
    // of 0.25.
    knob.setRange(0.0, 1.0);
    knob.setValue(position, juce::dontSendNotification);
    knob.setColour(juce::Slider::rotarySliderFillColourId, arcColour);
    knob.setBounds(0, 0, size, size);

    juce::Image image(juce::Image::ARGB, size, size, true);
    {
        juce::Graphics g(image);
        g.fillAll(scheme.background);
        knob.paintEntireComponent(g, false);
    }
    // Cleared before the local look-and-feel is destroyed at return, so the slider never points at
    // a dead object.
    knob.setLookAndFeel(nullptr);
    return image;
}

std::vector<GalleryImage> renderGallery(const ColorScheme& scheme)
{
    std::vector<GalleryImage> images;
    const struct
    {
        const char* label;
        double position;
    } positions[] = {{"0", 0.0}, {"0.25", 0.25}, {"0.5", 0.5}, {"1", 1.0}};
    // Two kinds by four positions give eight images, pattern first, with names such as
    // knob-bipolar-0.25.
    for (const auto kind : {KnobKind::pattern, KnobKind::bipolar})
        for (const auto& p : positions)
            images.push_back(
                {juce::String("knob-") + (kind == KnobKind::pattern ? "pattern-" : "bipolar-") + p.label,
                 renderKnob(kind, p.position, scheme.bd, scheme)});
    for (auto& widget : renderWidgetGallery(scheme))
        images.push_back(std::move(widget));
    return images;
}

juce::Result writePng(const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat png;
    // The whole image is encoded in memory first, so a failed encode leaves no file behind.
    if (!png.writeImageToStream(image, bytes))
        return juce::Result::fail("could not encode " + file.getFullPathName());
    return core::bindings::filesystem::writeFileAtomically(file, bytes.getData(), bytes.getDataSize());
}

juce::String writeGallery(const std::vector<GalleryImage>& images, const juce::File& folder)
{
    // A folder that already exists counts as success.
    if (!folder.createDirectory())
        return "cannot create the folder " + folder.getFullPathName();
    // Stops at the first failed write; images already written stay on disk.
    for (const auto& entry : images)
    {
        const auto written = writePng(entry.image, folder.getChildFile(entry.name + ".png"));
        if (written.failed())
            return written.getErrorMessage();
    }
    return {};
}

} // namespace mivo::snapshot
