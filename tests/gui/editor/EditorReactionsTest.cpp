/*
 * Tests how the editor reacts to changes that do not come from its own controls: a voice's step
 * count narrowing or widening its pulse and start ranges, clamps applied when an editor opens on
 * an out-of-range state, and voice renames made on another thread. Parameters are changed and read
 * through the test bed's set and valueOf helpers. Calls posted to the message thread run only when
 * runCallsPostedSoFar is called.
 */
#include "gui/widgets/PresetPanel.h"
#include "managers/presets/PresetManager.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

using namespace mivo::gui_test;

class EditorReactions : public GuiTestBed
{
protected:
    // A display's slider and its scroll helper each hold a range, and both must match.
    static void expectRange(ScrollableValueDisplay& display, double minimum, double maximum)
    {
        EXPECT_DOUBLE_EQ(display.valueSlider.getMinimum(), minimum);
        EXPECT_DOUBLE_EQ(display.valueSlider.getMaximum(), maximum);
        EXPECT_DOUBLE_EQ(display.getScrollHelper().getMinimum(), minimum);
        EXPECT_DOUBLE_EQ(display.getScrollHelper().getMaximum(), maximum);
    }
};

TEST_F(EditorReactions, FewerStepsPullPulsesAndStartInsideAndMoreWidenTheRanges)
{
    auto editor = openEditor();
    set("sn_euclidean_steps", 16.0f);
    set("sn_euclidean_pulses", 8.0f);
    set("sn_euclidean_start", 12.0f);
    // Counting starts here, so the three setup changes above are not counted.
    GestureCounter gestures(*processor);

    set("sn_euclidean_steps", 5.0f);
    // With 5 steps, pulses 8 and start 12 are both pulled down to 5, pulses take the range 0..5
    // and start takes 1..5.
    EXPECT_FLOAT_EQ(valueOf("sn_euclidean_pulses"), 5.0f);
    EXPECT_FLOAT_EQ(valueOf("sn_euclidean_start"), 5.0f);
    // Display index 1 follows the sn parameters.
    expectRange(*editor->pulsesDisplays[1], 0.0, 5.0);
    expectRange(*editor->startDisplays[1], 1.0, 5.0);
    // The program's own clamps reach a host as edits of their own.
    EXPECT_EQ(gestures.begins("sn_euclidean_pulses"), 1);
    EXPECT_EQ(gestures.ends("sn_euclidean_pulses"), 1);
    EXPECT_EQ(gestures.begins("sn_euclidean_start"), 1);
    EXPECT_EQ(gestures.ends("sn_euclidean_start"), 1);
    // Other voices keep theirs.
    expectRange(*editor->pulsesDisplays[0], 0.0, 16.0);

    set("sn_euclidean_steps", 16.0f);
    // Widening back to 16 steps widens the ranges, but the values stay at 5; nothing restores 8
    // and 12.
    expectRange(*editor->pulsesDisplays[1], 0.0, 16.0);
    expectRange(*editor->startDisplays[1], 1.0, 16.0);
    EXPECT_FLOAT_EQ(valueOf("sn_euclidean_pulses"), 5.0f);
    EXPECT_FLOAT_EQ(valueOf("sn_euclidean_start"), 5.0f);
    EXPECT_EQ(gestures.begins("sn_euclidean_pulses"), 1) << "nothing to pull back";

    set("hh_euclidean_start", 1.0f);
    set("hh_euclidean_steps", 2.0f);
    // Start 1 already lies inside 1..2, so it is kept.
    EXPECT_FLOAT_EQ(valueOf("hh_euclidean_start"), 1.0f);
    expectRange(*editor->startDisplays[2], 1.0, 2.0);
}

// A preset or state may hold pulses and a start beyond its steps; opening a window pulls them
// in without marking the preset modified.
TEST_F(EditorReactions, OpeningTheEditorClampsWithoutMarkingThePresetModified)
{
    // The processor exists before any editor, so the values set next stay out of range until an
    // editor opens.
    auto& p = makeProcessor();
    ASSERT_NE(p.presetManager, nullptr);
    set("bd_euclidean_steps", 5.0f);
    set("bd_euclidean_pulses", 8.0f);
    set("bd_euclidean_start", 12.0f);
    // The flag is cleared here so that the checks below see only what the opening marks.
    p.presetManager->modified.store(false);

    auto editor = openEditor();
    EXPECT_FLOAT_EQ(valueOf("bd_euclidean_pulses"), 5.0f);
    EXPECT_FLOAT_EQ(valueOf("bd_euclidean_start"), 5.0f);
    EXPECT_FALSE(p.presetManager->modified.load());
    EXPECT_FALSE(editor->getPresetPanel()->getDisplayText().endsWith(" *"));

    juce::MemoryBlock saved;
    p.getStateInformation(saved);
    const auto state = juce::AudioProcessor::getXmlFromBinary(saved.getData(), int(saved.getSize()));
    ASSERT_NE(state, nullptr);
    // The saved state also records the preset as unmodified; -1 would mean the attribute is
    // missing.
    EXPECT_EQ(state->getIntAttribute("preset_modified", -1), 0);

    // A user's change afterwards is an edit again.
    set("bd_euclidean_steps", 4.0f);
    EXPECT_TRUE(p.presetManager->modified.load());
}

TEST_F(EditorReactions, RenamedVoicesRelabelBothLabelsOnTheNextLoopTurn)
{
    auto editor = openEditor();
    // The rename runs on a second thread that is joined, so the editor can learn of it only
    // through a call posted to the message thread.
    std::thread renamer([this] { processor->midiMappingManager->setInstrumentName(1, "Clap"); });
    renamer.join();
    EXPECT_NE(editor->voiceNameLabels[1]->getText(), "Clap") << "nothing GUI happens on the renaming thread";
    // Once the posted calls run, both the upper and the lower label change.
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(editor->voiceNameLabels[1]->getText(), "Clap");
    EXPECT_EQ(editor->lowerVoiceNameLabels[1]->getText(), "Clap");
}

TEST_F(EditorReactions, ARenameWhoseEditorIsGoneDoesNothing)
{
    auto editor = openEditor();
    std::thread renamer([this] { processor->midiMappingManager->setInstrumentName(0, "Boom"); });
    renamer.join();
    // The editor is destroyed while the rename's posted call is still pending, and running that
    // call afterwards must still succeed.
    editor.reset();
    EXPECT_TRUE(mivo::test::runCallsPostedSoFar());

    // A closed editor is no listener any more.
    processor->midiMappingManager->setInstrumentName(2, "Ride");
    EXPECT_TRUE(mivo::test::runCallsPostedSoFar());
    // A new editor reads the current names when it opens.
    EXPECT_EQ(openEditor()->voiceNameLabels[2]->getText(), "Ride");
}
