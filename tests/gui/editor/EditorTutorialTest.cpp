// The editor's side of the tutorial card: the built-in tutorial, stepping through its
// presets, following the current preset, the browser and the window's size.
#include "gui/overlays/TutorialOverlay.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mivo::gui_test;

class EditorTutorial : public GuiTestBed
{
protected:
    TutorialOverlay& startTutorial()
    {
        // An editor is opened only if none is open yet, so a test may open one itself first.
        if (editor == nullptr)
            editor = openEditor();
        editor->showBuiltInTutorial();
        auto* card = editor->getTutorialOverlay();
        EXPECT_NE(card, nullptr);
        return *card;
    }

    juce::String currentPreset() const { return processor->presetManager->currentPresetName; }

    // Keeps, in list order, the presets from the whole list whose category is the editor's
    // tutorial category.
    std::vector<PresetManager::PresetInfo> tutorialPresets() const
    {
        std::vector<PresetManager::PresetInfo> found;
        for (const auto& info : processor->presetManager->getPresets())
            if (info.category == KorvelZQRMivoEditor::tutorialCategory)
                found.push_back(info);
        return found;
    }

    std::unique_ptr<KorvelZQRMivoEditor> editor;
};

TEST_F(EditorTutorial, TheBuiltInTutorialOpensOnItsWelcomeCard)
{
    auto& card = startTutorial();
    // Starting the tutorial loads the welcome preset.
    EXPECT_EQ(currentPreset(), "00 - WELCOME TO THE TUTORIAL");
    EXPECT_TRUE(card.isVisible());
    // This is the rectangle that the bounds test below gets from fractions 0.35, 0.25, 0.3 and 0.5
    // at 1050 x 467: 0.35 x 1050 = 367.5 and 0.25 x 467 = 116.75 are cut down to 367 and 116, and
    // 0.3 x 1050 = 315 and 0.5 x 467 = 233.5 give the size.
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(367, 116, 315, 233));
    EXPECT_FLOAT_EQ(card.scale(), 0.7875f);
    EXPECT_EQ(card.margin(), 9);
    EXPECT_EQ(card.controlSize(), 22);
    EXPECT_EQ(card.getTitle(), "00 - WELCOME TO THE TUTORIAL");
    EXPECT_TRUE(card.getDescription().startsWith("Welcome to Korvel ZQR Mivo."));
    EXPECT_TRUE(card.isPreviousEnabled()) << "not the first preset of the whole list";
    EXPECT_TRUE(card.isNextEnabled());

    const auto image = render(*editor);
    saveToGallery(image, "tutorial-card-welcome");
    // Pixel (368, 232) lies one pixel inside the card's left edge at x 367, so it falls on the
    // outline.
    EXPECT_EQ(hex(pixel(image, 368, 232)), "#9b74f6") << "the 3-px Accent outline";
}

TEST_F(EditorTutorial, TheChevronsStepThroughTheFolderAndWrapAround)
{
    auto& card = startTutorial();
    // Next moves one preset on within the tutorial folder, and the card moves to that preset's own
    // rectangle.
    click(card.getNextArea(), {5.0f, 5.0f});
    EXPECT_EQ(currentPreset(), "01 - Select DRUM NOTES");
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(525, 65, 283, 196));
    EXPECT_EQ(card.getTitle(), "01 - Select DRUM NOTES");

    click(card.getPreviousArea(), {5.0f, 5.0f});
    EXPECT_EQ(currentPreset(), "00 - WELCOME TO THE TUTORIAL");
    // Previous from the first step wraps to the last tutorial preset, and Next from there wraps
    // back to the welcome step.
    click(card.getPreviousArea(), {5.0f, 5.0f});
    EXPECT_EQ(currentPreset(), "99 - THANK YOU");
    EXPECT_TRUE(card.isVisible());
    click(card.getNextArea(), {5.0f, 5.0f});
    EXPECT_EQ(currentPreset(), "00 - WELCOME TO THE TUTORIAL");
}

TEST_F(EditorTutorial, APresetFirstInTheWholeListDisablesPrevious)
{
    makeProcessor();
    auto& presets = *processor->presetManager;
    // The welcome preset is copied over the file of the first preset in the whole list, so a card
    // shows while there is no preset before it.
    const auto first = presets.getPresets().front().file;
    const auto welcome = std::find_if(presets.getPresets().begin(), presets.getPresets().end(),
                                      [](const auto& info)
                                      { return info.name == KorvelZQRMivoEditor::tutorialWelcomePreset; });
    ASSERT_NE(welcome, presets.getPresets().end());
    ASSERT_TRUE(welcome->file.copyFileTo(first));
    editor = openEditor();
    ASSERT_TRUE(presets.loadPresetFromFile(first));

    auto& card = *editor->getTutorialOverlay();
    EXPECT_TRUE(card.isVisible());
    EXPECT_FALSE(card.isPreviousEnabled());
    const auto previousCentre = card.getPreviousArea().getBounds().getCentre();
    // The disabled Previous area does not take the hit, because the component found at its centre
    // is the card itself.
    EXPECT_EQ(card.getComponentAt(previousCentre), &card) << "clicks reach the card";
}

TEST_F(EditorTutorial, APresetWithoutALayoutHidesTheCard)
{
    auto& card = startTutorial();
    // The factory Init preset carries no tutorial layout, so loading it hides the card and leaves
    // nothing pending.
    ASSERT_TRUE(processor->presetManager->loadPreset("[Factory] Init", ""));
    EXPECT_FALSE(processor->presetManager->hasTutorialLayout);
    EXPECT_FALSE(card.isVisible());
    EXPECT_FALSE(editor->isTutorialPending());
}

TEST_F(EditorTutorial, OneLoadedWhileTheBrowserIsOpenShowsWhenItCloses)
{
    editor = openEditor();
    auto& card = *editor->getTutorialOverlay();
    // A visible browser mask stands for an open browser, so a tutorial preset loaded during that
    // time is marked pending instead of shown.
    editor->getBrowserMask()->setVisible(true);
    ASSERT_TRUE(processor->presetManager->loadPreset("01 - Select DRUM NOTES",
                                                     KorvelZQRMivoEditor::tutorialCategory));
    EXPECT_FALSE(card.isVisible());
    EXPECT_TRUE(editor->isTutorialPending());

    editor->getBrowserMask()->setVisible(false);
    // The pending card shows only when the editor is told, after the mask is hidden, that the
    // browser has closed.
    editor->showTutorialAfterBrowserClosed();
    EXPECT_TRUE(card.isVisible());
    EXPECT_FALSE(editor->isTutorialPending());
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(525, 65, 283, 196));

    card.setVisible(false);
    editor->showTutorialAfterBrowserClosed();
    EXPECT_TRUE(card.isVisible()) << "the current preset still carries a card";
}

TEST_F(EditorTutorial, ShowingAgainScrollsToTheTop)
{
    auto& card = startTutorial();
    // The description is made 2000 high so that the viewport has room to scroll 300 down.
    card.getDescriptionContent().setSize(card.getDescriptionContent().getWidth(), 2000);
    card.getViewport().setViewPosition(0, 300);
    ASSERT_GT(card.getViewport().getViewPositionY(), 0);
    // Showing the card again resets the viewport to the top.
    editor->showTutorialOverlay();
    EXPECT_EQ(card.getViewport().getViewPositionY(), 0);
}

TEST_F(EditorTutorial, EveryTutorialPresetGivesACardInsideTheEditorAtEverySize)
{
    editor = openEditor();
    const auto presets = tutorialPresets();
    // The tutorial category holds 23 presets, and each card must fit inside the root at the
    // minimum, default and maximum sizes.
    EXPECT_EQ(presets.size(), 23u);
    for (const auto size :
         {juce::Point<int>(667, 296), juce::Point<int>(1050, 467), juce::Point<int>(2000, 889)})
    {
        // The window is resized before the presets are loaded, so each card is placed for the new
        // size.
        editor->setSize(size.x, size.y);
        ASSERT_EQ(editor->getGuiRoot().getWidth(), size.x);
        for (const auto& info : presets)
        {
            ASSERT_TRUE(processor->presetManager->loadPresetFromFile(info.file)) << info.name;
            const auto& card = *editor->getTutorialOverlay();
            EXPECT_TRUE(card.isVisible()) << info.name;
            EXPECT_FALSE(card.getBounds().isEmpty()) << info.name;
            EXPECT_TRUE(editor->getGuiRoot().getLocalBounds().contains(card.getBounds()))
                << info.name << " at " << size.x << "x" << size.y << ": " << card.getBounds().toString();
        }
    }
}

TEST_F(EditorTutorial, TheCardFollowsTheWindowWhileItShows)
{
    auto& card = startTutorial();
    editor->setSize(2000, 889);
    // At 2000 x 889 the welcome fractions give 0.35 x 2000 = 700, 0.25 x 889 = 222.25 → 222, 0.3 x
    // 2000 = 600 and 0.5 x 889 = 444.5 → 444.
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(700, 222, 600, 444));
    card.setVisible(false);
    editor->setSize(1050, 467);
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(700, 222, 600, 444)) << "a hidden card keeps its bounds";
}

TEST(TutorialCardBounds, AnyRectangleFromAFileGivesACardInsideTheRoot)
{
    using TB = KorvelZQRMivoEditor::TutorialBounds;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        TB fractions;
        juce::Rectangle<int> expected;
    };
    // The fractions are scaled and cut down, the size is held between 52 x 23 and the whole root,
    // the position is held at 0 or above, and a card that would overflow is pushed back inside.
    // For example, x 0.9 gives 945, and 945 + 315 > 1050, so x becomes 735. NaN gives 52 x 23 at
    // 0, 0, and x +inf gives 1050 - 52 = 998.
    const Case cases[] = {
        {{0.35f, 0.25f, 0.3f, 0.5f}, {367, 116, 315, 233}}, {{0.0f, 0.0f, 0.0f, 0.86f}, {0, 0, 52, 401}},
        {{-3.0f, -1.0f, 0.3f, 0.5f}, {0, 0, 315, 233}},     {{0.9f, 0.9f, 0.3f, 0.5f}, {735, 234, 315, 233}},
        {{1e30f, 1e30f, 1e30f, 1e30f}, {0, 0, 1050, 467}},  {{nan, nan, nan, nan}, {0, 0, 52, 23}},
        {{inf, -inf, 0.01f, -2.0f}, {998, 0, 52, 23}},
    };
    for (const auto& c : cases)
    {
        const auto bounds = KorvelZQRMivoEditor::tutorialCardBounds(c.fractions, 1050, 467);
        EXPECT_EQ(bounds, c.expected)
            << c.fractions.x << " " << c.fractions.y << " " << c.fractions.w << " " << c.fractions.h;
        EXPECT_TRUE(juce::Rectangle<int>(0, 0, 1050, 467).contains(bounds));
    }
}

TEST_F(EditorTutorial, ARectangleOutOfRangeInAPresetFileStillGivesACardInsideTheEditor)
{
    editor = openEditor();
    const auto file = home.path().getChildFile("odd-card.xml");
    // Width 1e39 lies beyond the float range and is held to the full 1050, so x 7 is pushed back
    // to 0. Y -2 is held at 0, and height 0 takes the minimum of 23.
    file.replaceWithText(R"(<?xml version="1.0" encoding="UTF-8"?>
<KorvelZQR version="1.0" tutorialX="7" tutorialY="-2" tutorialW="1e39" tutorialH="0"><Description>Odd</Description></KorvelZQR>)");
    ASSERT_TRUE(processor->presetManager->loadPresetFromFile(file));
    const auto& card = *editor->getTutorialOverlay();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(0, 0, 1050, 23));
}

TEST_F(EditorTutorial, AnEditorOpenedOnATutorialPresetShowsItsCardAfterTheBrowserCloses)
{
    makeProcessor();
    ASSERT_TRUE(processor->presetManager->loadPreset(KorvelZQRMivoEditor::tutorialWelcomePreset,
                                                     KorvelZQRMivoEditor::tutorialCategory));
    editor = openEditor();
    auto& card = *editor->getTutorialOverlay();
    EXPECT_FALSE(card.isVisible()) << "no card at construction";
    // The card appears once the editor is told the browser has closed, and it uses the welcome
    // rectangle.
    editor->showTutorialAfterBrowserClosed();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(367, 116, 315, 233)) << "never zero wide";
}

TEST_F(EditorTutorial, WithoutAPresetManagerTheTutorialDoesNothing)
{
    auto& p = makeProcessor();
    // With the preset manager removed, no tutorial entry point shows the card; the final click has
    // no expectation and only has to return.
    p.presetManager.reset();
    editor = openEditor();
    editor->showBuiltInTutorial();
    editor->showTutorialOverlay();
    editor->showTutorialAfterBrowserClosed();
    EXPECT_FALSE(editor->getTutorialOverlay()->isVisible());
    click(editor->getTutorialOverlay()->getNextArea(), {5.0f, 5.0f});
}

TEST_F(EditorTutorial, AThemeChangeResetsTheThumbColour)
{
    auto& card = startTutorial();
    processor->themeManager->loadTheme("Light", processor->colorScheme);
    editor->applyColorScheme();
    // After a theme change, the scroll bar thumb takes the new scheme's border colour brightened
    // by 0.01.
    EXPECT_EQ(card.getViewport().getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId),
              processor->colorScheme.border.brighter(0.01f));
}
