/*
 * Renders every widget gallery state with the dark scheme, checks each image's name and size
 * against the layout table, saves the images to the gallery, and probes one pixel in several
 * states.
 */
#include "tools/mivo-snapshot/WidgetGallery.h"
#include "tests/gui/support/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

TEST(WidgetGallery, HoldsEveryStateAtItsLayoutSize)
{
    // Sixteen states, keyed by name, each with its width and then its height.
    const std::map<juce::String, std::pair<int, int>> expected{
        {"led-bd-lit", {72, 58}},        {"led-bd-dark", {72, 58}},
        {"transport-stopped", {72, 44}}, {"transport-playing", {72, 44}},
        {"settings-gear", {72, 44}},     {"settings-gear-open", {72, 44}},
        {"settings-download", {72, 44}}, {"drum", {72, 44}},
        {"drum-active", {72, 44}},       {"bender-random", {43, 43}},
        {"bender-reset", {43, 43}},      {"bender-pressed", {43, 43}},
        {"pad-default", {174, 174}},     {"pad-animation", {174, 174}},
        {"matrix-default", {166, 174}},  {"matrix-pass-bd", {166, 174}}};
    const auto images = mivo::snapshot::renderWidgetGallery(ColorScheme::dark());
    ASSERT_EQ(images.size(), expected.size());
    for (const auto& entry : images)
    {
        const auto size = expected.find(entry.name);
        ASSERT_NE(size, expected.end()) << entry.name;
        EXPECT_EQ(entry.image.getWidth(), size->second.first) << entry.name;
        EXPECT_EQ(entry.image.getHeight(), size->second.second) << entry.name;
        // Images are saved even when a size check fails, since EXPECT_EQ does not stop the loop;
        // only the ASSERT on an unknown name does.
        mivo::gui_test::saveToGallery(entry.image, entry.name);
    }
    // Returns the image of the first state with that name.
    const auto find = [&](const char* name) {
        return std::find_if(images.begin(), images.end(), [&](const auto& e) { return e.name == name; })
            ->image;
    };
    // #9b74f6 is the dark scheme's accent colour, which the header button tests assert too.
    EXPECT_EQ(mivo::gui_test::hex(find("led-bd-lit").getPixelAt(36, 29)), "#ff4757");
    EXPECT_EQ(mivo::gui_test::hex(find("matrix-pass-bd").getPixelAt(27, 28)), "#ff4757");
    EXPECT_EQ(mivo::gui_test::hex(find("pad-default").getPixelAt(36, 30)), "#9b74f6");
    EXPECT_EQ(mivo::gui_test::hex(find("pad-animation").getPixelAt(14, 43)), "#b6323e");
    EXPECT_EQ(mivo::gui_test::hex(find("transport-playing").getPixelAt(36, 22)), "#9b74f6");
    EXPECT_EQ(mivo::gui_test::hex(find("bender-pressed").getPixelAt(21, 3)), "#9b74f6");
}
