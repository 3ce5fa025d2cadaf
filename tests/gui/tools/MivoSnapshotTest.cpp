/*
 * Tests the snapshot tool: its option parser directly, and the built tool as a child process run
 * with DISPLAY unset inside a folder of the temporary home, checking exit codes, output text and
 * the PNGs it writes.
 */
#include "tests/gui/support/GuiTestBed.h"
#include "tools/mivo-snapshot/SnapshotOptions.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;
using mivo::snapshot::parseSnapshotOptions;

namespace
{
struct Run
{
    // Stays -1 when the tool could not start or did not finish within 60 seconds.
    int exitCode = -1;
    juce::String output;
};

// Runs the tool with no X display at all.
Run runSnapshot(const juce::StringArray& arguments, const juce::File& workingFolder)
{
    // env unsets DISPLAY and, through -C, starts the tool in the working folder, so relative paths
    // such as --out dark.png land there.
    juce::StringArray command{"/usr/bin/env",    "-u", "DISPLAY", "-C", workingFolder.getFullPathName(),
                              MIVO_SNAPSHOT_PATH};
    command.addArray(arguments);
    juce::ChildProcess child;
    if (!child.start(command))
        return {};
    Run run;
    // Output is read until the child closes it, before waiting for the exit code.
    run.output = child.readAllProcessOutput();
    run.exitCode = child.waitForProcessToFinish(60000) ? static_cast<int>(child.getExitCode()) : -1;
    return run;
}

juce::Image loadPng(const juce::File& file)
{
    return juce::ImageFileFormat::loadFrom(file);
}
} // namespace

TEST(SnapshotOptions, ParsesEveryOptionAndNamesWhatItRefuses)
{
    const auto full = parseSnapshotOptions({"--out", "a.png", "--size", "2000x889", "--theme", "Light",
                                            "--preset", "[Factory] Init", "--plugin", "--home", "h",
                                            "--gallery", "g", "--overlay", "kits"});
    // --size 2000x889 splits into a width of 2000 and a height of 889.
    ASSERT_TRUE(full.options) << full.error;
    EXPECT_EQ(full.options->outFile, "a.png");
    EXPECT_EQ(full.options->width, 2000);
    EXPECT_EQ(full.options->height, 889);
    EXPECT_EQ(full.options->theme, "Light");
    EXPECT_EQ(full.options->preset, "[Factory] Init");
    EXPECT_TRUE(full.options->plugin);
    EXPECT_EQ(full.options->homeFolder, "h");
    EXPECT_EQ(full.options->galleryDir, "g");
    EXPECT_EQ(full.options->overlay, "kits");

    // Each refused argument list must fail with an error containing the named text, so a bare
    // --plugin must name the missing --out.
    const struct
    {
        std::vector<std::string> arguments;
        const char* named;
    } refused[] = {
        {{"--out", "a.png", "--scale", "2"}, "--scale"},
        {{"--out"}, "--out"},
        {{"--out", "a.png", "--size", "1050"}, "1050"},
        {{"--out", "a.png", "--size", "-5x400"}, "-5x400"},
        {{"--out", "a.png", "--size", "99999999999x400"}, "99999999999x400"},
        {{"--out", "a.png", "--size", "1050x467px"}, "1050x467px"},
        {{"--plugin"}, "--out"},
        {{"--out", "a.png", "--overlay", "settings"}, "settings"},
    };
    for (const auto& c : refused)
    {
        const auto parsed = parseSnapshotOptions(c.arguments);
        EXPECT_FALSE(parsed.options) << c.named;
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    }
}

class MivoSnapshot : public GuiTestBed
{
protected:
    // Each test's output folder, inside the bed's temporary home.
    juce::File folder = home.path().getChildFile("shots");
    void SetUp() override { folder.createDirectory(); }
};

TEST_F(MivoSnapshot, RendersTheEditorWithoutADisplayInEitherTheme)
{
    const auto dark = runSnapshot({"--out", "dark.png"}, folder);
    ASSERT_EQ(dark.exitCode, 0) << dark.output;
    const auto darkImage = loadPng(folder.getChildFile("dark.png"));
    ASSERT_TRUE(darkImage.isValid());
    // With no --size, the editor comes out at 1050 by 467.
    EXPECT_EQ(darkImage.getWidth(), 1050);
    EXPECT_EQ(darkImage.getHeight(), 467);
    EXPECT_EQ(hex(pixel(darkImage, 5, 460)), "#101010");

    // The light run also passes --plugin, so the same pixel is checked on the plug-in build.
    const auto light = runSnapshot({"--out", "light.png", "--theme", "Light", "--plugin"}, folder);
    ASSERT_EQ(light.exitCode, 0) << light.output;
    EXPECT_EQ(hex(pixel(loadPng(folder.getChildFile("light.png")), 5, 460)), "#f0f0f0");
}

TEST_F(MivoSnapshot, ShowsEitherBrowserInTheEditor)
{
    // Both overlays are checked at the same pixels and write the same output file, which each run
    // overwrites.
    for (const char* browser : {"presets", "kits"})
    {
        const auto run = runSnapshot({"--out", "browser.png", "--overlay", browser}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto image = loadPng(folder.getChildFile("browser.png"));
        // The first column divider of the browser, over the masked surface.
        EXPECT_EQ(hex(pixel(image, 143, 440)), "#313135") << browser;
        // One pixel left of the divider, the masked surface shows through.
        EXPECT_EQ(hex(pixel(image, 142, 440)), "#101010") << browser;
    }
}

TEST_F(MivoSnapshot, TheSizeIsStoredAndTheEditorsLimitsApply)
{
    // 2001x889 comes out at 1050x467, the size seen with no --size, while 2000x500 is kept as
    // asked.
    const struct
    {
        const char* size;
        int width, height;
    } cases[] = {{"2001x889", 1050, 467}, {"2000x500", 2000, 500}};
    for (const auto& c : cases)
    {
        const auto run = runSnapshot({"--out", "sized.png", "--size", c.size}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto image = loadPng(folder.getChildFile("sized.png"));
        EXPECT_EQ(image.getWidth(), c.width) << c.size;
        EXPECT_EQ(image.getHeight(), c.height) << c.size;
    }
}

TEST_F(MivoSnapshot, UnknownOptionsThemesAndPresetsFailNamingThem)
{
    // Each case must exit nonzero and name the refused option, theme or preset in its output.
    const struct
    {
        juce::StringArray arguments;
        const char* named;
    } cases[] = {
        {{"--out", "x.png", "--zoom", "2"}, "--zoom"},
        {{"--out", "x.png", "--theme", "No Such Theme"}, "No Such Theme"},
        {{"--out", "x.png", "--preset", "No Such Preset"}, "No Such Preset"},
    };
    for (const auto& c : cases)
    {
        const auto run = runSnapshot(c.arguments, folder);
        EXPECT_NE(run.exitCode, 0) << c.named;
        EXPECT_TRUE(run.output.contains(c.named)) << run.output;
    }
    EXPECT_FALSE(folder.getChildFile("x.png").exists()) << "nothing half-done is left";
}

TEST_F(MivoSnapshot, WritesTheGalleryAndUsesTheHomeItIsGiven)
{
    const auto chosenHome = home.path().getChildFile("other-home");
    chosenHome.createDirectory();
    // There is no --out here: --gallery writes relative to the working folder, and --home
    // redirects where the tool keeps its data.
    const auto run = runSnapshot(
        {"--gallery", "gallery", "--home", chosenHome.getFullPathName(), "--preset", "[Factory] Init"},
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Two kinds at four positions give eight knob images, each 48 pixels wide.
    for (const auto* kind : {"pattern", "bipolar"})
        for (const auto* position : {"0", "0.25", "0.5", "1"})
        {
            const auto image =
                loadPng(folder.getChildFile(juce::String("gallery/knob-") + kind + "-" + position + ".png"));
            EXPECT_EQ(image.getWidth(), 48) << kind << position;
        }
    EXPECT_EQ(loadPng(folder.getChildFile("gallery/pad-default.png")).getWidth(), 174);
    EXPECT_EQ(loadPng(folder.getChildFile("gallery/matrix-pass-bd.png")).getHeight(), 174);
    const auto panel = loadPng(folder.getChildFile("gallery/preset-panel.png"));
    EXPECT_EQ(panel.getWidth(), 288);
    EXPECT_EQ(panel.getHeight(), 39);
    // A presets folder under the chosen home shows that --home was used.
    EXPECT_TRUE(chosenHome.getChildFile(".local/share/KorvelZQRMivo/Presets").isDirectory());
}
