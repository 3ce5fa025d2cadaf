/*
 * End-to-end tests of the mivo-render command. Each test starts the built program as a child
 * process through runRender and checks its exit code and its combined standard output and error.
 * The TemporaryHome fixture keeps settings and written files in a throwaway folder. The tests
 * cover CSV and MIDI-file output, command-line and file-loading errors, and the parameter listing.
 * They also check the order in which a saved state, a kit mapping, a preset and --set values are
 * applied.
 */
#include "plugin/processor/PluginProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace
{

// The exit code and everything the program printed; exitCode is -1 when the process could not be
// started.
struct RunResult
{
    int exitCode;
    juce::String output;
};

// Puts the program path in front of the arguments, reads stdout and stderr together until the
// child closes them, then waits up to 60 seconds for it to finish.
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
        // With default parameters neither clock makes a note, so the CSV writer prints nothing at
        // all.
        const auto result = runRender({"--blocks", "10", "--csv", "--clock", clock});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, "") << clock;
    }
}

TEST_F(MivoRender, BadCommandLinesNameTheirFault)
{
    // Each bad command line must end with a non-zero code and name the part at fault.
    // density_bogus passes parsing and is refused later as an unknown ID, nan parses as a number
    // but is not finite, and --blocks has nothing after it.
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
    // 960 is the ticks-per-quarter value that writeMidiFile always uses, and everything goes into
    // one track.
    EXPECT_EQ(midi.getTimeFormat(), 960);
    EXPECT_EQ(midi.getNumTracks(), 1);
}

TEST_F(MivoRender, PrintsTheEuclideanKickList)
{
    const auto result = runRender({"--set", "bd_engine_probability=1", "--csv"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The lines are sample,status,data1,data2. 99 is a note-on and 89 a note-off on MIDI channel
    // 10, note 36. With the default host settings a kick starts every 24000 samples and its
    // note-off follows 6000 samples later.
    EXPECT_EQ(result.output, "0,99,36,120\n6000,89,36,0\n24000,99,36,120\n30000,89,36,0\n"
                             "48000,99,36,120\n54000,89,36,0\n72000,99,36,120\n78000,89,36,0\n"
                             "96000,99,36,120\n102000,89,36,0\n");

    // The same kicks on the internal clock at 44100 Hz: from the second kick on they are 22050
    // samples apart, but the first gap is only 21538 samples.
    const auto internal = runRender({"--set", "bd_engine_probability=1", "--csv", "--clock", "internal",
                                     "--rate", "44100", "--blocks", "175"});
    ASSERT_EQ(internal.exitCode, 0) << internal.output;
    EXPECT_EQ(internal.output, "0,99,36,120\n5512,89,36,0\n21538,99,36,120\n27050,89,36,0\n"
                               "43588,99,36,120\n49100,89,36,0\n65638,99,36,120\n71150,89,36,0\n"
                               "87688,99,36,120\n");
}

TEST_F(MivoRender, AMidiFileHoldsTheNotesAtTheTempoTheyWereRenderedAt)
{
    const struct
    {
        juce::StringArray clock;
        double bpm;
        double secondsPerQuarter;
    } cases[] = {{{"--clock", "host", "--bpm", "90"}, 90.0, 60.0 / 90.0},
                 {{"--clock", "internal", "--bpm", "300"}, 240.0, 0.25}}; // the clock's limit
    for (const auto& c : cases)
    {
        // Each case overwrites the same file in the fixture's home folder.
        const auto file = home.path().getChildFile("groove.mid");
        auto arguments = c.clock;
        arguments.addArray(
            {"--set", "bd_engine_probability=1", "--blocks", "300", "--mid", file.getFullPathName()});
        const auto result = runRender(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.output;

        juce::FileInputStream stream(file);
        juce::MidiFile midi;
        ASSERT_TRUE(midi.readFrom(stream));
        const auto& track = *midi.getTrack(0);
        std::vector<double> starts;
        double tempoSeconds = 0.0;
        for (const auto* holder : track)
        {
            const auto& message = holder->message;
            // The last tempo event seen wins; writeMidiFile writes one, at tick 0.
            if (message.isTempoMetaEvent())
                tempoSeconds = message.getTempoSecondsPerQuarterNote();
            if (message.isNoteOn())
            {
                EXPECT_EQ(message.getNoteNumber(), 36);
                EXPECT_EQ(message.getChannel(), 10);
                starts.push_back(message.getTimeStamp());
            }
        }
        // For 90 BPM a quarter note lasts 60 / 90 = 0.667 seconds. The internal case asks for 300
        // BPM, but the file carries 240 BPM (0.25 seconds), because the tempo comes from the
        // renderer and not from --bpm.
        EXPECT_NEAR(tempoSeconds, c.secondsPerQuarter, 1.0e-6) << c.bpm;
        // starts[0] is left out because the first gap can be shorter, so at least three note-ons
        // are needed.
        ASSERT_GE(starts.size(), 3u) << c.bpm;
        // One kick a quarter note (960 ticks); the internal clock's first block runs ahead.
        EXPECT_NEAR(starts[2] - starts[1], 960.0, 1.0) << c.bpm;
    }
}

TEST_F(MivoRender, PrintsEveryParameterInLayoutOrderWithoutRendering)
{
    // --print-params lists the values and returns before rendering, so --blocks and --csv change
    // nothing here.
    const auto result = runRender({"--print-params", "--blocks", "50", "--csv"});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const auto lines = juce::StringArray::fromLines(result.output.trimEnd());
    KorvelZQRMivoProcessor processor;
    const auto& parameters = processor.getParameters();
    // Compares the listing with a processor built in the test. There must be one line per
    // parameter, 57 in all, and each line must start with the ID at the same index.
    ASSERT_EQ(lines.size(), parameters.size());
    ASSERT_EQ(lines.size(), 57);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].upToFirstOccurrenceOf("=", false, false),
                  dynamic_cast<juce::RangedAudioParameter*>(parameters[i])->getParameterID());

    // These are default values as printed; a whole number shows no decimal point.
    for (const char* line : {"topographic_x=45", "bd_shift=63", "hh_clock_ratio=11", "linear_grid=2",
                             "hh_note=42", "accent_bender_slider_8n=0"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

TEST_F(MivoRender, LoadsAPresetBeforeTheSetValues)
{
    const auto preset =
        juce::File(MIVO_FIXTURES_DIR).getChildFile("presets/full-product.xml").getFullPathName();
    // --set runs after the preset, so topographic_y reads 7 whatever the preset holds.
    const auto result =
        runRender({"--print-params", "--preset", preset, "--set", "topographic_y=7", "--clock", "internal"});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const auto lines = juce::StringArray::fromLines(result.output.trimEnd());
    for (const char* line :
         {"topographic_x=12", "topographic_y=7", "bd_clock_ratio=12", "linear_priority_hh=2",
          "bd_engine_probability=0.25", "bd_shift=70.5", "bd_note=36", "linear_grid=5"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

// Every plain beat plays from the first bar on, at its own tempo on the standalone's clock.
TEST_F(MivoRender, EverySimpleFactoryPresetPlaysNotes)
{
    // Collects the factory presets whose names start with "[Factory] Simple__"; the expected count
    // of 17 fails the test when a preset is added or lost.
    juce::Array<juce::File> presets;
    for (const auto& file : juce::File(MIVO_CONTENT_DIR)
                                .getChildFile("presets")
                                .findChildFiles(juce::File::findFiles, false, "*.xml"))
        if (file.getFileName().startsWith("[Factory] Simple__"))
            presets.add(file);
    ASSERT_EQ(presets.size(), 17);
    for (const auto& preset : presets)
    {
        const auto result = runRender(
            {"--preset", preset.getFullPathName(), "--clock", "internal", "--blocks", "200", "--csv"});
        ASSERT_EQ(result.exitCode, 0) << result.output;

        int noteOns = 0;
        for (const auto& line : juce::StringArray::fromLines(result.output.trimEnd()))
        {
            // A line counts as a note-on when its status starts with 9 and its velocity is above
            // 0, so a note-on with velocity 0 is not counted.
            const auto fields = juce::StringArray::fromTokens(line, ",", {});
            if (fields.size() == 4 && fields[1].startsWithChar('9') && fields[3].getIntValue() > 0)
                ++noteOns;
        }
        EXPECT_GT(noteOns, 0) << preset.getFileName();
    }
}

TEST_F(MivoRender, RefusesAPresetThatDoesNotLoad)
{
    const auto fixtures = juce::File(MIVO_FIXTURES_DIR).getChildFile("presets");
    // A missing file, an empty document, a truncated document and a directory must each be refused
    // with its path in the message, before any parameter is printed.
    for (const auto& preset :
         {home.path().getChildFile("missing.xml"), fixtures.getChildFile("bad/empty.xml"),
          fixtures.getChildFile("bad/truncated.xml"), fixtures})
    {
        const auto result = runRender({"--preset", preset.getFullPathName(), "--print-params"});
        EXPECT_NE(result.exitCode, 0) << preset.getFullPathName();
        EXPECT_TRUE(result.output.contains("cannot load preset")) << result.output;
        EXPECT_TRUE(result.output.contains(preset.getFullPathName())) << result.output;
        EXPECT_FALSE(result.output.contains("topographic_x=")) << result.output;
    }

    // --preset with no value fails during parsing.
    const auto missingValue = runRender({"--preset"});
    EXPECT_NE(missingValue.exitCode, 0);
    EXPECT_TRUE(missingValue.output.contains("--preset")) << missingValue.output;
}

TEST_F(MivoRender, LoadsTheKitMappingGivenOrStops)
{
    const auto kit = home.path().getChildFile("kit.xml");
    // A minimal kit mapping that sets the channel and the kick note; the later --set bd_note=40
    // must still run without error.
    ASSERT_TRUE(kit.replaceWithText("<KitMapping presetVersion=\"3.0\"><MIDI_Channel value=\"2\"/>"
                                    "<kit1_bd_note value=\"B0\"/></KitMapping>"));
    const auto loaded = runRender({"--blocks", "2", "--kit", kit.getFullPathName(), "--set", "bd_note=40"});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.output;

    const auto notAKit = home.path().getChildFile("theme.xml");
    ASSERT_TRUE(notAKit.replaceWithText("<KorvelZQRTheme/>"));
    // A missing file, a directory and an XML file of another kind must each fail with a message
    // that names the kit mapping and the path.
    for (const auto& file : {home.path().getChildFile("missing.xml"), home.path(), notAKit})
    {
        const auto result = runRender({"--blocks", "2", "--kit", file.getFullPathName()});
        EXPECT_NE(result.exitCode, 0) << file.getFullPathName();
        EXPECT_TRUE(result.output.contains("kit mapping")) << result.output;
        EXPECT_TRUE(result.output.contains(file.getFullPathName())) << result.output;
    }

    // A missing value and an empty one both fail during parsing, which exits with 2.
    for (const juce::StringArray& arguments : {juce::StringArray{"--kit"}, juce::StringArray{"--kit", ""}})
    {
        const auto result = runRender(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.joinIntoString(" ");
        EXPECT_TRUE(result.output.contains("--kit")) << result.output;
    }
}

TEST_F(MivoRender, TheKitMappingsNoteAndChannelShowInTheRenderedMidi)
{
    const auto kit = home.path().getChildFile("kit.xml");
    ASSERT_TRUE(kit.replaceWithText("<KitMapping presetVersion=\"3.0\"><MIDI_Channel value=\"2\"/>"
                                    "<kit1_bd_note value=\"B0\"/></KitMapping>"));
    const auto result =
        runRender({"--blocks", "100", "--csv", "--set", "density_bd=255", "--kit", kit.getFullPathName()});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    // Lines "sample,status,data1,data2", the status in hexadecimal: channel 2 is 0x91 / 0x81.
    const auto lines = juce::StringArray::fromLines(result.output.trimEnd());
    ASSERT_GT(lines.size(), 1);
    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens(line, ",", {});
        ASSERT_EQ(fields.size(), 4) << line;
        EXPECT_TRUE(fields[1] == "91" || fields[1] == "81") << line;
        EXPECT_EQ(fields[2], "35") << line;
    }
}

TEST_F(MivoRender, StatesTravelBetweenRunsAndComeBeforeTheKitPresetAndSetValues)
{
    const auto state = home.path().getChildFile("plugin.state").getFullPathName();
    // The first run saves a state after applying two --set values; the check below reads the first
    // four bytes of the file.
    const auto saved = runRender({"--clock", "host", "--blocks", "4", "--set", "density_bd=200", "--set",
                                  "bd_note=50", "--save-state", state});
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    juce::MemoryBlock bytes;
    ASSERT_TRUE(juce::File(state).loadFileAsData(bytes));
    EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), 4), "VC2!");

    // This kit sets only the kick note, with no MIDI_Channel.
    const auto kit = home.path().getChildFile("kit.xml");
    ASSERT_TRUE(
        kit.replaceWithText("<KitMapping presetVersion=\"3.0\"><kit1_bd_note value=\"B0\"/></KitMapping>"));

    // A state from the plug-in, restored in the standalone, then the kit and a set value.
    const auto loaded = runRender({"--clock", "internal", "--load-state", state, "--kit",
                                   kit.getFullPathName(), "--set", "density_sd=5", "--print-params"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
    const auto lines = juce::StringArray::fromLines(loaded.output.trimEnd());
    // density_bd comes from the state and density_sd from --set. bd_note=35 shows that the kit was
    // applied after the state and replaced its saved value of 50.
    for (const char* line : {"density_bd=200", "density_sd=5", "bd_note=35"})
        EXPECT_TRUE(lines.contains(line)) << line << "\n" << loaded.output;
}

TEST_F(MivoRender, AStateFileThatCannotBeReadStopsTheRun)
{
    // A missing state file ends the run with 1 before anything is listed.
    const auto missing = home.path().getChildFile("missing.state").getFullPathName();
    const auto result = runRender({"--load-state", missing, "--print-params"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.contains(missing)) << result.output;
    EXPECT_FALSE(result.output.contains("topographic_x=")) << result.output;

    // Bytes that are not a state change nothing, as in a host.
    const auto garbage = home.path().getChildFile("garbage.state");
    ASSERT_TRUE(garbage.replaceWithText("VC2!not a state at all"));
    // The file begins like a state but is not one. The run goes on with default values, so
    // topographic_x keeps 45.
    const auto ignored = runRender({"--load-state", garbage.getFullPathName(), "--print-params"});
    EXPECT_EQ(ignored.exitCode, 0) << ignored.output;
    EXPECT_TRUE(juce::StringArray::fromLines(ignored.output).contains("topographic_x=45")) << ignored.output;

    // The folder does not exist, so saving the state after a one-block render fails with 1.
    const auto unwritable = runRender({"--blocks", "1", "--save-state",
                                       home.path().getChildFile("no/such/folder/x.state").getFullPathName()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.output.contains("cannot write the state")) << unwritable.output;
}
