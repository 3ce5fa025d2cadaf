/*
 * Tests what the editor's controls do when pressed or called, each on a fresh editor from the
 * GuiTestBed fixture. Pressing an LED queues an audition and shows a word drawn from that voice's
 * table. The bender button randomises its parameters or resets them, depending on what the knobs
 * hold. The transport drives the internal clock and also polls it on a timer. The processor's
 * callbacks are installed by an editor and cleared again when it is destroyed.
 */
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

#include <set>

using namespace mivo::gui_test;

namespace
{
// The word tables as the design gives them.
const std::set<juce::String> kickWordsAsDesigned{
    "PF",    "PUH",   "BUH",    "DOOM",  "GOOM", "DOM",   "BUM",  "BOOM", "BWOOM", "BMMM",
    "THUMP", "UMPH",  "DUM",    "BAP",   "GUH",  "DUG",   "TUM",  "THUD", "DHOM",  "GLOOMP",
    "BUNK",  "WHUMP", "DHOMPF", "BDOOM", "GOMP", "THWUM", "PLUM", "PUK"};
const std::set<juce::String> snareWordsAsDesigned{
    "PFTS",  "KAH",   "PSH",    "TSH",   "KUH",   "KA",     "TAK",   "PSHH",   "CLAP",   "TCHAK", "TCH",
    "CHIK",  "KSH",   "KLAK",   "PAKK",  "TAKK",  "BRAP",   "DRAP",  "TCHACK", "PRAT",   "KRAT",  "TWAP",
    "CHRAP", "DATT",  "TSSSHT", "TZZT",  "TZINK", "TCHSSS", "SHTIK", "TZIFF",  "KSSSHT", "TZANG", "TZING",
    "SSSK",  "TUK",   "KLIP",   "KLIK",  "TCHK",  "KTIK",   "PTIK",  "KTAP",   "TLICK",  "CLANG", "CLONK",
    "TINGK", "TLONG", "KLANG",  "PLING", "TLONK", "CHLONG", "KLING", "TZONG"};
const std::set<juce::String> hihatWordsAsDesigned{
    "TS",  "TSS",  "TCH",  "KTS",  "TCHHH", "TCHK",  "TAP",    "SSS",   "TSSSHT", "FSHH",
    "HFF", "PFFF", "SHFF", "KFFF", "FSSHT", "HUSHK", "FROOSH", "KHRSH", "TSA"};

// Enough draws that every word of the largest table turns up with near certainty.
std::set<juce::String> drawnWords(int voice)
{
    std::set<juce::String> words;
    // With 3000 draws, a given word of the 52-word snare table is missed with chance (51/52)^3000,
    // about e^-58, so an unequal set means a table really differs.
    for (int i = 0; i < 3000; ++i)
        words.insert(KorvelZQRMivoEditor::getRandomDrumWord(voice));
    return words;
}
} // namespace

class ControlActions : public GuiTestBed
{
};

// The sizes are pinned separately, so a word dropped from both a table and its copy here still
// fails.
TEST(DrumWords, EachVoiceDrawsFromItsWholeTable)
{
    EXPECT_EQ(kickWordsAsDesigned.size(), 28u);
    EXPECT_EQ(snareWordsAsDesigned.size(), 52u);
    EXPECT_EQ(hihatWordsAsDesigned.size(), 19u);
    EXPECT_EQ(drawnWords(0), kickWordsAsDesigned);
    EXPECT_EQ(drawnWords(1), snareWordsAsDesigned);
    EXPECT_EQ(drawnWords(2), hihatWordsAsDesigned);
    EXPECT_EQ(drawnWords(7), kickWordsAsDesigned) << "any other voice takes the kick's words";
}

TEST_F(ControlActions, LedPressAuditionsTheVoiceAndShowsADrumWordThatOutlivesTheEditor)
{
    juce::String shown;
    {
        auto editor = openEditor();
        // Cleared first so that the size check counts only the queue entry made by the press.
        processor->manualNoteQueue.clear();
        press(*editor->patternLeds[1], {10.0f, 10.0f});
        ASSERT_EQ(processor->manualNoteQueue.size(), 1u);
        const auto& queued = processor->manualNoteQueue.front();
        EXPECT_EQ(queued.voice, 1);
        EXPECT_EQ(queued.velocity, 100);
        // An LED press queues note -1, while a live note carries its own number, as the next test
        // shows.
        EXPECT_EQ(queued.note, -1);
        shown = editor->ledHeaderLabel->getText();
        EXPECT_EQ(snareWordsAsDesigned.count(shown), 1u) << shown;
        // The word is also kept in a static, and the reopened editor at the end of this test reads
        // it from there.
        EXPECT_EQ(KorvelZQRMivoEditor::getSharedLedHeaderText(), shown);

        // The LED is held: the voice's note display is live until the release.
        EXPECT_TRUE(editor->noteDisplays[1]->isLiveMode());
        EXPECT_FALSE(editor->noteDisplays[0]->isLiveMode());
        release(*editor->patternLeds[1], {10.0f, 10.0f});
        EXPECT_FALSE(editor->noteDisplays[1]->isLiveMode());

        // Pressing another LED shows a word from that voice's table, here the third one's.
        press(*editor->patternLeds[2], {10.0f, 10.0f});
        shown = editor->ledHeaderLabel->getText();
        EXPECT_EQ(hihatWordsAsDesigned.count(shown), 1u) << shown;
    }
    // The editor from the block above is gone by now, so this is a newly built one.
    EXPECT_EQ(openEditor()->ledHeaderLabel->getText(), shown) << "a reopened editor shows the last word";
}

TEST_F(ControlActions, LiveNotesAuditionAtFullVelocity)
{
    auto editor = openEditor();
    processor->manualNoteQueue.clear();
    ASSERT_TRUE(editor->noteDisplays[0]->onLiveNote);
    editor->noteDisplays[0]->onLiveNote(41);
    ASSERT_EQ(processor->manualNoteQueue.size(), 1u);
    EXPECT_EQ(processor->manualNoteQueue.front().voice, 0);
    EXPECT_EQ(processor->manualNoteQueue.front().velocity, 100);
    EXPECT_EQ(processor->manualNoteQueue.front().note, 41);
}

TEST_F(ControlActions, BenderRandomisesFromZeroAndResetsOtherwise)
{
    auto editor = openEditor();
    auto& button = *editor->benderResetButton;
    GestureCounter gestures(*processor);

    // Every knob starts at zero, so this first press randomises, each parameter inside [-1, 1]
    // with one begin and one end.
    press(button, {10.0f, 10.0f});
    bool anyAwayFromZero = false;
    for (const auto* id : VELOCITY_BENDER_SLIDER_IDS)
    {
        const auto value = valueOf(id);
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
        anyAwayFromZero = anyAwayFromZero || std::abs(value) > 0.01f;
        EXPECT_EQ(gestures.begins(id), 1) << id;
        EXPECT_EQ(gestures.ends(id), 1) << id;
    }
    EXPECT_TRUE(anyAwayFromZero);
    EXPECT_FALSE(button.showsRandomLook()) << "the dash";
    EXPECT_EQ(editor->benderRandomizeLabel->getText(), "RESET");

    if (!anyAwayFromZero) // all five drawn within 0.01 of zero: the next press randomises again
        return;
    // The second press resets every knob, adding a second begin for each parameter.
    press(button, {10.0f, 10.0f});
    for (const auto* id : VELOCITY_BENDER_SLIDER_IDS)
    {
        EXPECT_FLOAT_EQ(valueOf(id), 0.0f) << id;
        EXPECT_EQ(gestures.begins(id), 2) << id;
    }
    EXPECT_TRUE(button.showsRandomLook()) << "the die";
    EXPECT_EQ(editor->benderRandomizeLabel->getText(), "RANDOMIZE");
}

TEST_F(ControlActions, BenderCountsWithinAHundredthOfZeroAsZero)
{
    auto editor = openEditor();
    set("accent_bender_slider_4nt", 0.01f);
    press(*editor->benderResetButton, {10.0f, 10.0f});
    EXPECT_EQ(editor->benderRandomizeLabel->getText(), "RESET") << "0.01 randomises";

    for (const auto* id : VELOCITY_BENDER_SLIDER_IDS)
        set(id, 0.0f);
    // The parameter's 0.01 steps cannot hold 0.011; the knob can once its steps are gone.
    editor->benderKnobs[3]->setRange(-1.0, 1.0, 0.0);
    editor->benderKnobs[3]->setValue(0.011, juce::dontSendNotification);
    ASSERT_DOUBLE_EQ(editor->benderKnobs[3]->getValue(), 0.011);
    // 0.011 lies more than a hundredth from zero, so the press resets, which shows the decision is
    // read from the knobs.
    press(*editor->benderResetButton, {10.0f, 10.0f});
    EXPECT_EQ(editor->benderRandomizeLabel->getText(), "RANDOMIZE") << "0.011 resets";
    for (const auto* id : VELOCITY_BENDER_SLIDER_IDS)
        EXPECT_FLOAT_EQ(valueOf(id), 0.0f) << id;
}

TEST_F(ControlActions, BenderStartsRandomWhateverTheKnobsHold)
{
    // The parameter is set before any editor exists, so the button's starting look cannot follow
    // from the knob values.
    auto& p = makeProcessor();
    p.apvts.getParameter("accent_bender_slider_1n")->setValueNotifyingHost(0.9f);
    auto editor = openEditor();
    EXPECT_TRUE(editor->benderResetButton->showsRandomLook());
    EXPECT_EQ(editor->benderRandomizeLabel->getText(), "RANDOMIZE");
    press(*editor->benderResetButton, {10.0f, 10.0f});
    // 0.9 is far from zero, so the first press resets rather than randomises.
    EXPECT_FLOAT_EQ(valueOf("accent_bender_slider_1n"), 0.0f) << "the first press resets";
}

TEST_F(ControlActions, TransportStartsAndStopsTheClock)
{
    auto editor = openEditor();
    ASSERT_NE(processor->internalClock, nullptr);
    auto& transport = *editor->transportButton;
    press(transport, {10.0f, 10.0f});
    EXPECT_TRUE(processor->internalClock->isPlaying());
    EXPECT_TRUE(transport.isShowingPlaying());
    press(transport, {10.0f, 10.0f});
    EXPECT_FALSE(processor->internalClock->isPlaying());
    EXPECT_FALSE(transport.isShowingPlaying());

    processor->internalClock->setPlaying(true); // the space key, say
    // tick runs the button's poll, which picks up a clock change made away from the button.
    tick(transport);
    EXPECT_TRUE(transport.isShowingPlaying());
    EXPECT_TRUE(transport.isTimerRunning());
    EXPECT_EQ(transport.getTimerInterval(), 100);
}

TEST_F(ControlActions, WithoutAClockTheTransportFallsBackToStoppedAtTheNextPoll)
{
    auto editor = openEditor();
    // With no clock, the press shows playing at first and the next poll falls back to stopped.
    processor->internalClock.reset();
    auto& transport = *editor->transportButton;
    press(transport, {10.0f, 10.0f});
    EXPECT_TRUE(transport.isShowingPlaying());
    tick(transport);
    EXPECT_FALSE(transport.isShowingPlaying());
}

TEST_F(ControlActions, SettingsButtonShowsAndHidesTheMask)
{
    auto editor = openEditor();
    auto& settings = *editor->settingsButton;
    press(settings, {10.0f, 10.0f});
    EXPECT_TRUE(editor->getSettingsMask()->isVisible());
    press(settings, {10.0f, 10.0f});
    EXPECT_FALSE(editor->getSettingsMask()->isVisible());
}

TEST_F(ControlActions, ProcessorCallbacksReachTheEditorAndAreEmptiedWithIt)
{
    auto editor = openEditor();
    ASSERT_TRUE(processor->onThemeChanged);
    ASSERT_TRUE(processor->onStateRestored);
    processor->colorScheme = ColorScheme::light();
    processor->onThemeChanged("LIGHT");
    // A theme change recolours the title with the new scheme's accent.
    EXPECT_EQ(editor->titleLabel->findColour(juce::Label::textColourId), ColorScheme::light().accent);
    processor->onStateRestored();

    // Destroying the editor must empty all three callbacks, so the processor never calls into a
    // dead editor.
    editor.reset();
    EXPECT_FALSE(processor->onBeatMonitorChanged);
    EXPECT_FALSE(processor->onThemeChanged);
    EXPECT_FALSE(processor->onStateRestored);
}

TEST_F(ControlActions, TheSpaceKeyShowsItsChangeOnTheTransportAtOnce)
{
    auto editor = openEditor();
    // The space key updates the button directly, with no timer tick in between.
    ASSERT_TRUE(editor->keyPressed(juce::KeyPress(' ')));
    EXPECT_TRUE(editor->transportButton->isShowingPlaying()) << "before any poll";
    ASSERT_TRUE(editor->keyPressed(juce::KeyPress(' ')));
    EXPECT_FALSE(editor->transportButton->isShowingPlaying());
}
