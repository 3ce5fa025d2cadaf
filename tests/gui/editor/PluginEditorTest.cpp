/*
 * Exercises how the plug-in editor ties into its processor. createEditor sets editorOpen and keeps
 * the processor's stored width and height in step with every setSize, so a reopened editor starts
 * at the last size. initialSize accepts a stored size only within the window limits. The editor
 * clears the activity FIFO when it opens and then drains it on a 16 ms timer. Once the editor is
 * destroyed, activity writes are neither queued nor counted as dropped.
 */
#include "gui/editor/PluginEditor.h"
#include "plugin/processor/ActivityEvent.h"
#include "plugin/processor/PluginProcessor.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Builds a note record whose voice cycles 0, 1, 2 with n and whose note is n; numbered(4), for
// example, is voice 1, note 4.
ActivityEvent numbered(int n)
{
    ActivityEvent event;
    event.kind = ActivityEvent::Note;
    event.voice = n % 3;
    event.note = n;
    return event;
}

class PluginEditor : public testing::Test
{
protected:
    // Members are built in declaration order, so home exists before the processor is constructed
    // and is destroyed after it.
    mivo::test::TemporaryHome home;
    KorvelZQRMivoProcessor processor;
};
} // namespace

TEST_F(PluginEditor, RegistersWithTheProcessorAndRemembersItsSize)
{
    {
        // The editor lives in its own block, so leaving the block destroys it before editorOpen is
        // checked for false.
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        EXPECT_TRUE(processor.editorOpen.load());
        EXPECT_EQ(editor->getWidth(), 1050);
        EXPECT_EQ(editor->getHeight(), 467);
        EXPECT_EQ(processor.editorWidth.load(), 1050);
        // A resize passes straight to the processor's stored width and height while the editor
        // stays open.
        editor->setSize(800, 400);
        EXPECT_EQ(processor.editorWidth.load(), 800);
        EXPECT_EQ(processor.editorHeight.load(), 400);
    }
    EXPECT_FALSE(processor.editorOpen.load());

    // The second editor starts at the stored 800 x 400, which lies within the limits initialSize
    // accepts.
    std::unique_ptr<juce::AudioProcessorEditor> reopened(processor.createEditor());
    EXPECT_EQ(reopened->getWidth(), 800);
    EXPECT_EQ(reopened->getHeight(), 400);
}

TEST(EditorSize, StoredSizeIsUsedOnlyWithinTheLimits)
{
    // The cases fix the limits as width 667 to 2000 and height 296 to 889, both inclusive. A pair
    // outside either range, including 0 x 0, falls back to the whole 1050 x 467, never to a
    // half-kept size.
    const struct
    {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {0, 0, 1050, 467},     {667, 296, 667, 296},   {2000, 889, 2000, 889}, {666, 400, 1050, 467},
        {800, 890, 1050, 467}, {2001, 500, 1050, 467}, {900, 295, 1050, 467},
    };
    for (const auto& c : cases)
    {
        const auto size = KorvelZQRMivoEditor::initialSize(c.width, c.height);
        EXPECT_EQ(size.x, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.y, c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST_F(PluginEditor, DiscardsOldActivityThenDrainsItOnItsTimer)
{
    // editorOpen is forced true so the twenty writes queue. Clearing it leaves them as stale
    // records that the new editor meets when it opens.
    processor.editorOpen.store(true);
    for (int i = 0; i < 20; ++i)
        processor.writeActivityEvent(numbered(i));
    processor.editorOpen.store(false);

    // The cast reaches the concrete editor type, which exposes timerCallback and the timer
    // queries.
    auto editor =
        std::unique_ptr<KorvelZQRMivoEditor>(dynamic_cast<KorvelZQRMivoEditor*>(processor.createEditor()));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(processor.editorOpen.load());
    // Opening the editor throws away everything queued before it.
    EXPECT_EQ(processor.activityFifo.getNumReady(), 0);
    EXPECT_TRUE(editor->isTimerRunning());
    EXPECT_EQ(editor->getTimerInterval(), 16);

    for (int i = 0; i < 30; ++i)
        processor.writeActivityEvent(numbered(i));
    EXPECT_EQ(processor.activityFifo.getNumReady(), 30);
    // Calling the callback directly drains all thirty records in one pass, without waiting for the
    // timer.
    editor->timerCallback();
    EXPECT_EQ(processor.activityFifo.getNumReady(), 0);

    // Records the displays cannot use are read and released all the same.
    ActivityEvent unknown;
    // Kind 9 matches none of the kinds the displays use, yet the drain still has to consume it.
    unknown.kind = 9;
    processor.writeActivityEvent(unknown);
    processor.writeActivityEvent(numbered(3));
    editor->timerCallback();
    EXPECT_EQ(processor.activityFifo.getNumReady(), 0);

    // Destroying the editor clears editorOpen. After that, a write is discarded without adding to
    // droppedActivityEvents.
    editor.reset();
    EXPECT_FALSE(processor.editorOpen.load());
    processor.writeActivityEvent(numbered(1));
    EXPECT_EQ(processor.activityFifo.getNumReady(), 0);
    EXPECT_EQ(processor.droppedActivityEvents.load(), 0);
}

TEST(ActivityDispatch, UnknownKindsAndNoteRecordsOfUnknownVoicesAreIgnored)
{
    // Only Note records are checked against voices 0 to 2. Other known kinds are accepted whatever
    // the voice, and kinds 6 and 255 are refused.
    const struct
    {
        int kind;
        int voice;
        bool shown;
    } cases[] = {
        {ActivityEvent::Note, 0, true},
        {ActivityEvent::Note, 2, true},
        {ActivityEvent::Note, 3, false},
        {ActivityEvent::Blend, 2, true},
        {ActivityEvent::PreGate, 1, true},
        {ActivityEvent::PostProbability, 0, true},
        {ActivityEvent::LinearDrumming, 2, true},
        {ActivityEvent::Velocity, 1, true},
        {ActivityEvent::Blend, 3, true}, // only Note records are checked for their voice
        {6, 0, false},
        {255, 1, false},
    };
    for (const auto& c : cases)
    {
        ActivityEvent event;
        // kind is narrowed to uint8_t, so 255 is the largest kind the field can hold.
        event.kind = static_cast<std::uint8_t>(c.kind);
        event.voice = c.voice;
        EXPECT_EQ(KorvelZQRMivoEditor::isDisplayableActivity(event), c.shown) << c.kind << " " << c.voice;
    }
}
