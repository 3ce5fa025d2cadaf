/*
 * Reads a component's drawing back as pixels: render snapshots it, pixel and countPixels inspect
 * the image with an optional per-channel tolerance, hex formats colours for messages, and
 * saveToGallery writes images into the build's gallery folder.
 */
#include "tests/gui/support/Pixels.h"

#include "tools/mivo-snapshot/Gallery.h"

#include <gtest/gtest.h>

namespace mivo::gui_test
{

juce::Image render(juce::Component& component)
{
    // Passing true includes the children in the snapshot.
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

juce::Colour pixel(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y);
}

bool near(juce::Colour a, juce::Colour b, int tolerance)
{
    // Alpha is compared like the colour channels, and a tolerance of 0 asks for an exact match.
    const auto close = [tolerance](juce::uint8 p, juce::uint8 q)
    { return std::abs(int(p) - int(q)) <= tolerance; };
    return close(a.getRed(), b.getRed()) && close(a.getGreen(), b.getGreen()) &&
           close(a.getBlue(), b.getBlue()) && close(a.getAlpha(), b.getAlpha());
}

int countPixels(const juce::Image& image, juce::Colour colour, int tolerance)
{
    int count = 0;
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (near(data.getPixelColour(x, y), colour, tolerance))
                ++count;
    return count;
}

std::string hex(juce::Colour colour)
{
    // Lowercased, so 0xff101010 reads #101010.
    const auto text = colour.isOpaque() ? colour.toDisplayString(false) : colour.toDisplayString(true);
    return "#" + text.toLowerCase().toStdString();
}

void saveToGallery(const juce::Image& image, const juce::String& name)
{
    const juce::File folder(MIVO_GALLERY_DIR);
    folder.createDirectory();
    const auto written = mivo::snapshot::writePng(image, folder.getChildFile(name + ".png"));
    // A write failure is reported without stopping the test.
    EXPECT_TRUE(written.wasOk()) << written.getErrorMessage();
}

} // namespace mivo::gui_test
