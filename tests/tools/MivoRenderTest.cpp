#include "managers/EmbeddedFamilies.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace
{

struct RunResult
{
    int exitCode;
    juce::String output;
};

RunResult runRender(juce::StringArray arguments)
{
    arguments.insert(0, MIVO_RENDER_PATH);
    juce::ChildProcess process;
    if (!process.start(arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {-1, {}};
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    return {static_cast<int>(process.getExitCode()), output};
}

// Until the program carries its two built-in theme files, every processor warns on standard
// error that it paints with the emergency palette; that warning is not rendered output.
juce::String withoutThemeFallbackWarning(const juce::String& output)
{
    int found = 0;
    const auto family = factoryThemeFamily();
    for (int i = 0; i < family.count; ++i)
        for (const char* name : {"Dark (built-in).xml", "Light (built-in).xml"})
            found += juce::String(family.originalFilenames[i]) == name ? 1 : 0;
    if (found == 2)
        return output;

    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines(output))
        if (line.isNotEmpty() && !line.startsWith("ColorScheme: built-in theme resource '"))
            lines.add(line);
    return lines.joinIntoString("\n");
}

class MivoRender : public testing::Test
{
protected:
    mivo::test::TemporaryHome home;
};

} // namespace

TEST_F(MivoRender, DefaultsProduceNoNotes)
{
    for (const char* clock : {"host", "internal"})
    {
        const auto result = runRender({"--blocks", "10", "--csv", "--clock", clock});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(withoutThemeFallbackWarning(result.output), "") << clock;
    }
}

TEST_F(MivoRender, BadCommandLinesNameTheirFault)
{
    const struct
    {
        juce::StringArray arguments;
        const char* mentioned;
    } cases[] = {
        {{"--frobnicate"}, "--frobnicate"}, {{"--set", "density_bogus=3"}, "density_bogus"},
        {{"--clock", "wall"}, "wall"},      {{"--rate", "0"}, "--rate"},
        {{"--blocks"}, "--blocks"},         {{"--set", "density_bd=nan"}, "density_bd"},
    };
    for (const auto& c : cases)
    {
        const auto result = runRender(c.arguments);
        EXPECT_NE(result.exitCode, 0) << c.arguments.joinIntoString(" ");
        EXPECT_TRUE(result.output.contains(c.mentioned)) << result.output;
    }
}

TEST_F(MivoRender, WritesAMidiFile)
{
    const auto file = home.path().getChildFile("out.mid");
    const auto result = runRender({"--blocks", "4", "--mid", file.getFullPathName()});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    juce::FileInputStream stream(file);
    juce::MidiFile midi;
    ASSERT_TRUE(midi.readFrom(stream));
    EXPECT_EQ(midi.getTimeFormat(), 960);
    EXPECT_EQ(midi.getNumTracks(), 1);
}

TEST_F(MivoRender, LoadsTheKitMappingGivenOrStops)
{
    const auto kit = home.path().getChildFile("kit.xml");
    ASSERT_TRUE(kit.replaceWithText("<KitMapping presetVersion=\"3.0\"><MIDI_Channel value=\"2\"/>"
                                    "<kit1_bd_note value=\"B0\"/></KitMapping>"));
    const auto loaded = runRender({"--blocks", "2", "--kit", kit.getFullPathName(), "--set", "bd_note=40"});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.output;

    const auto notAKit = home.path().getChildFile("theme.xml");
    ASSERT_TRUE(notAKit.replaceWithText("<KorvelZQRTheme/>"));
    for (const auto& file : {home.path().getChildFile("missing.xml"), home.path(), notAKit})
    {
        const auto result = runRender({"--blocks", "2", "--kit", file.getFullPathName()});
        EXPECT_NE(result.exitCode, 0) << file.getFullPathName();
        EXPECT_TRUE(result.output.contains("kit mapping")) << result.output;
        EXPECT_TRUE(result.output.contains(file.getFullPathName())) << result.output;
    }

    for (const juce::StringArray& arguments : {juce::StringArray{"--kit"}, juce::StringArray{"--kit", ""}})
    {
        const auto result = runRender(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.joinIntoString(" ");
        EXPECT_TRUE(result.output.contains("--kit")) << result.output;
    }
}
