/*
 * Checks what the editor sets up and tears down around its processor. It covers the root as first
 * child holding the hidden masks and backdrop, the browser adapters' favourites files in the
 * config folder, tutorial card geometry from a loaded preset, an update check started on each
 * opening, and an activity feed that carries events only while an editor is open. The last tests
 * check that the destructor empties every handler the editor installed on the processor and its
 * managers. They also check that copies of those handlers, run after the editor is gone, must not
 * touch it under AddressSanitizer.
 */
#include "managers/browser/MidiMappingMenuAdapter.h"
#include "managers/browser/PresetMenuAdapter.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

using namespace mivo::gui_test;

namespace
{
// A note-kind activity event for one voice, with every other field left at its default.
ActivityEvent noteFor(int voice)
{
    ActivityEvent event;
    event.kind = ActivityEvent::Note;
    event.voice = voice;
    return event;
}
} // namespace

class EditorLifecycle : public GuiTestBed
{
};

TEST_F(EditorLifecycle, TheRootComesFirstAndHoldsTheHiddenMasksAndBackdrop)
{
    auto editor = openEditor();
    auto& root = editor->getGuiRoot();
    EXPECT_EQ(root.getComponentID(), "zqrMivoGuiRoot");
    EXPECT_EQ(editor->getIndexOfChildComponent(&root), 0);
    EXPECT_TRUE(root.isVisible());
    EXPECT_TRUE(editor->isOpaque());

    // At 1050 × 467 the layers cover everything below a 63-pixel header, since 467 − 63 = 404.
    const juce::Rectangle<int> belowHeader(0, 63, 1050, 404);
    for (auto* layer : {editor->getSettingsMask(), static_cast<juce::Component*>(editor->getBrowserMask()),
                        static_cast<juce::Component*>(editor->getBrowserBackdrop())})
    {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getParentComponent(), &root);
        EXPECT_FALSE(layer->isVisible());
        EXPECT_EQ(layer->getBounds(), belowHeader);
    }
    // The settings mask lies under the browser's layers, the backdrop under the browser mask.
    EXPECT_LT(root.getIndexOfChildComponent(editor->getSettingsMask()),
              root.getIndexOfChildComponent(editor->getBrowserBackdrop()));
    EXPECT_LT(root.getIndexOfChildComponent(editor->getBrowserBackdrop()),
              root.getIndexOfChildComponent(editor->getBrowserMask()));

    editor->setSize(2000, 889);
    // After a resize the mask follows the new size, still reaching the bottom: 110 + 779 = 889.
    EXPECT_EQ(editor->getBrowserMask()->getBounds(), juce::Rectangle<int>(0, 110, 2000, 779));
}

TEST_F(EditorLifecycle, TheBackdropLetsEveryClickThroughAndTheMasksPaintTheBackground)
{
    auto editor = openEditor();
    auto* backdrop = editor->getBrowserBackdrop();
    // Points at two corners and the middle. None of them hits the backdrop, so clicks pass through
    // to whatever lies beneath.
    for (const auto point : {juce::Point<int>(0, 0), juce::Point<int>(500, 200), juce::Point<int>(1049, 403)})
        EXPECT_FALSE(backdrop->hitTest(point.x, point.y));

    for (auto* mask : {editor->getSettingsMask(), static_cast<juce::Component*>(editor->getBrowserMask())})
    {
        // The mask is made visible first so that the render paints it. Every pixel must then be
        // the dark background.
        mask->setVisible(true);
        const auto image = render(*mask);
        EXPECT_EQ(countPixels(image, ColorScheme::dark().background), image.getWidth() * image.getHeight());
    }
}

TEST_F(EditorLifecycle, BrowserAdaptersKeepTheirFavouritesInTheConfigFolder)
{
    auto& p = makeProcessor();
    // The file is written before the editor opens, so the adapter has to read it while it is being
    // built.
    configFolder()
        .getChildFile("favorites_presets.json")
        .replaceWithText("{\"favorites\": [\"[Factory] Simple/Kick\"]}");
    auto editor = openEditor();
    ASSERT_NE(editor->getPresetMenuAdapter(), nullptr);
    ASSERT_NE(editor->getMidiMappingMenuAdapter(), nullptr);
    EXPECT_TRUE(editor->getPresetMenuAdapter()->getFavoritesStore()->isFavorite("[Factory] Simple/Kick"))
        << "loaded at once";

    // Toggling a favourite writes the mapping favourites file at once.
    editor->getMidiMappingMenuAdapter()->getFavoritesStore()->toggleFavorite("Kits/Mine");
    EXPECT_TRUE(configFolder().getChildFile("favorites_midimappings.json").existsAsFile());
    // Both managers now carry state-change handlers installed by the editor.
    EXPECT_NE(p.midiMappingManager->onMappingStateChanged, nullptr);
    EXPECT_NE(p.presetManager->onPresetStateChanged, nullptr);
}

TEST_F(EditorLifecycle, WithoutManagersThereAreNoAdaptersAndNothingIsHooked)
{
    auto& p = makeProcessor();
    p.presetManager.reset();
    p.midiMappingManager.reset();
    auto editor = openEditor();
    EXPECT_EQ(editor->getPresetMenuAdapter(), nullptr);
    EXPECT_EQ(editor->getMidiMappingMenuAdapter(), nullptr);
    // Without a preset manager there is no tutorial layout, so the width stays 0.
    EXPECT_EQ(editor->getTutorialBounds().w, 0.0f);
    editor.reset();
    // Destroying the editor clears the processor's open flag even when there are no managers.
    EXPECT_FALSE(p.editorOpen.load());
}

TEST_F(EditorLifecycle, AnEditorOpeningOnATutorialPresetTakesItsCardGeometry)
{
    auto& p = makeProcessor();
    {
        auto editor = openEditor();
        const auto bounds = editor->getTutorialBounds();
        EXPECT_EQ(bounds.x, 0.0f);
        EXPECT_EQ(bounds.w, 0.0f);
        // The defaults when no tutorial preset is loaded: zero x and width, height 0.86.
        EXPECT_FLOAT_EQ(bounds.h, 0.86f);
        EXPECT_FALSE(editor->isTutorialPending());
    }
    // Loading this factory preset gives the manager a tutorial layout for the next editor to pick
    // up.
    ASSERT_TRUE(p.presetManager->loadPreset("00 - WELCOME TO THE TUTORIAL", "[Factory] Tutorial Presets"));
    ASSERT_TRUE(p.presetManager->hasTutorialLayout);
    auto editor = openEditor();
    const auto bounds = editor->getTutorialBounds();
    EXPECT_EQ(bounds.x, p.presetManager->tutorialX);
    EXPECT_EQ(bounds.y, p.presetManager->tutorialY);
    EXPECT_EQ(bounds.w, p.presetManager->tutorialW);
    EXPECT_EQ(bounds.h, p.presetManager->tutorialH);
    EXPECT_GT(bounds.w, 0.0f);
}

TEST_F(EditorLifecycle, TheUpdateCheckStartsFourSecondsAfterEachOpening)
{
    auto& p = makeProcessor();
    // No update check exists until the first editor opens.
    EXPECT_EQ(p.getUpdateCheckIfBuilt(), nullptr);
    auto first = openEditor();
    auto* check = p.getUpdateCheckIfBuilt();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isTimerRunning());
    EXPECT_EQ(check->getTimerInterval(), 4000);
    EXPECT_NE(check->onResult, nullptr);
    first.reset();
    EXPECT_EQ(check->onResult, nullptr);

    // Stopped by hand here, so the next opening has to start it again.
    check->stopTimer();
    auto second = openEditor();
    EXPECT_EQ(p.getUpdateCheckIfBuilt(), check) << "one check per processor";
    EXPECT_TRUE(check->isTimerRunning());
    EXPECT_NE(check->onResult, nullptr);
}

TEST_F(EditorLifecycle, RecordsWrittenUnderAClosedEditorAreNeverShownByTheNext)
{
    auto& p = makeProcessor();
    auto first = openEditor();
    ASSERT_TRUE(p.editorOpen.load());
    // Events are queued while the editor is open.
    for (int voice = 0; voice < 3; ++voice)
        p.writeActivityEvent(noteFor(voice));
    EXPECT_EQ(p.activityFifo.getNumReady(), 3);
    first.reset();
    EXPECT_FALSE(p.editorOpen.load());
    p.writeActivityEvent(noteFor(0));
    EXPECT_EQ(p.activityFifo.getNumReady(), 3) << "nothing is written without an editor";

    auto second = openEditor();
    EXPECT_TRUE(p.editorOpen.load());
    // The new editor starts with an empty queue, dropping the three events left over.
    EXPECT_EQ(p.activityFifo.getNumReady(), 0);
    EXPECT_TRUE(second->isTimerRunning());
    // A 16 ms timer drives the ticks that drain the queue.
    EXPECT_EQ(second->getTimerInterval(), 16);

    tick(*second);
    EXPECT_EQ(p.activityFifo.getNumReady(), 0);
    // Thirty events are queued between ticks, and the next tick must take all of them.
    for (int i = 0; i < 30; ++i)
        p.writeActivityEvent(noteFor(i % 3));
    tick(*second);
    EXPECT_EQ(p.activityFifo.getNumReady(), 0) << "a tick drains everything ready";
}

TEST(EditorActivity, OnlyKnownKindsForTheThreeVoicesAreShown)
{
    const struct
    {
        int kind;
        int voice;
        bool shown;
    } cases[] = {
        {ActivityEvent::Note, 0, true},
        {ActivityEvent::Note, 2, true},
        {ActivityEvent::Note, 3, false},
        {ActivityEvent::Note, -1, false},
        {ActivityEvent::Blend, 2, true},
        {ActivityEvent::Blend, 3, false},
        {ActivityEvent::PreGate, 1, true},
        {ActivityEvent::PostProbability, 0, true},
        {ActivityEvent::LinearDrumming, 2, true},
        {ActivityEvent::Velocity, 1, true},
        {ActivityEvent::Velocity, -1, false},
        {6, 0, false},
        {255, 1, false},
    };
    for (const auto& c : cases)
    {
        ActivityEvent event;
        // The kind is stored as a byte, so each case value goes through the same narrowing as a
        // real event.
        event.kind = static_cast<std::uint8_t>(c.kind);
        event.voice = c.voice;
        EXPECT_EQ(KorvelZQRMivoEditor::isDisplayableActivity(event), c.shown) << c.kind << " " << c.voice;
    }
}

TEST_F(EditorLifecycle, TheDestructorClosesTheFeedAndEmptiesEveryOutsideHandler)
{
    auto& p = makeProcessor();
    auto editor = openEditor();
    // Handlers replaced after opening must still be cleared by the destructor.
    p.onBeatMonitorChanged = [](bool) {};
    p.onThemeChanged = [](const juce::String&) {};
    p.onStateRestored = [] {};
    editor.reset();

    EXPECT_FALSE(p.editorOpen.load());
    EXPECT_EQ(p.onBeatMonitorChanged, nullptr);
    EXPECT_EQ(p.onThemeChanged, nullptr);
    EXPECT_EQ(p.onStateRestored, nullptr);
    EXPECT_EQ(p.presetManager->onPresetStateChanged, nullptr);
    EXPECT_EQ(p.midiMappingManager->onMappingStateChanged, nullptr);
    ASSERT_NE(p.getUpdateCheckIfBuilt(), nullptr);
    EXPECT_EQ(p.getUpdateCheckIfBuilt()->onResult, nullptr);
}

// Under AddressSanitizer: an editor gone 10 ms after it was built, with copies of its
// handlers still held and posted, and the delayed steps due; nothing may touch it.
TEST_F(EditorLifecycle, HandlersAndDelayedStepsDoNothingOnceTheEditorIsGone)
{
    auto& p = makeProcessor();
    auto editor = openEditor();
    auto presetHandler = p.presetManager->onPresetStateChanged;
    auto mappingHandler = p.midiMappingManager->onMappingStateChanged;
    auto resultHandler = p.getUpdateCheckIfBuilt()->onResult;
    ASSERT_NE(presetHandler, nullptr);
    ASSERT_NE(mappingHandler, nullptr);
    ASSERT_NE(resultHandler, nullptr);

    mivo::test::pumpMessages(10);
    editor.reset();

    // The copied handlers run later from the message queue, after destruction, as a call posted by
    // a manager or by the update check would.
    juce::MessageManager::callAsync(
        [presetHandler, mappingHandler, resultHandler]
        {
            mappingHandler();
            presetHandler();
            // The result handler gets a default-constructed result.
            resultHandler({});
        });
    // This is long enough for any delayed step the editor scheduled to come due.
    mivo::test::pumpMessages(1300);
    EXPECT_FALSE(p.editorOpen.load());
}
