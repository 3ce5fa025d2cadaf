// The standalone application's own window class around the editor, on the test display.
#include "gui/platform/StandaloneWindowStyle.h"
#include "tests/gui/support/GuiTestBed.h"
#include "tests/support/MessagePump.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

using namespace mivo::gui_test;

namespace
{
// Depth-first over the component tree, parent before children, returning the first editor found or
// nullptr.
KorvelZQRMivoEditor* findEditor(juce::Component& parent)
{
    if (auto* editor = dynamic_cast<KorvelZQRMivoEditor*>(&parent))
        return editor;
    for (auto* child : parent.getChildren())
        if (auto* editor = findEditor(*child))
            return editor;
    return nullptr;
}

// Looks only at the window's direct children, matching a text button by its caption "Options".
juce::TextButton* findOptionsButton(juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            if (button->getButtonText() == "Options")
                return button;
    return nullptr;
}
} // namespace

class StandaloneWindow : public GuiTestBed
{
};

TEST_F(StandaloneWindow, KeepsItsOwnTitleBarAndTakesTheEditorsBackground)
{
    const juce::Colour frameworkGrey =
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
    // Built with the framework's default background, so the later check shows the style replaced
    // it.
    auto window =
        std::make_unique<juce::StandaloneFilterWindow>("Korvel ZQR Mivo", frameworkGrey, nullptr, false);
    window->setVisible(true);

    auto* editor = findEditor(*window);
    ASSERT_NE(editor, nullptr);
    // The window is the editor's 1050 × 467 plus a 4-pixel frame on three sides and a 30-pixel
    // title bar: 1050 + 8 = 1058 and 467 + 30 + 4 = 501.
    EXPECT_EQ(window->getWidth(), 1058);
    EXPECT_EQ(window->getHeight(), 501);
    EXPECT_EQ(editor->getScreenPosition() - window->getScreenPosition(), juce::Point<int>(4, 30));
    EXPECT_EQ(editor->getWidth(), 1050);
    EXPECT_EQ(editor->getHeight(), 467);
    EXPECT_FALSE(window->isUsingNativeTitleBar());

    // Pumping messages for 1.3 s lets deferred work run before the background, size and focus are
    // checked.
    mivo::test::pumpMessages(1300);
    EXPECT_EQ(window->getBackgroundColour(), juce::Colour(StandaloneWindowStyle::windowBackground));
    EXPECT_EQ(editor->getWidth(), 1050) << "the title-bar step keeps the size";
    EXPECT_EQ(editor->getHeight(), 467);
    EXPECT_TRUE(editor->hasKeyboardFocus(false));

    auto* options = findOptionsButton(*window);
    ASSERT_NE(options, nullptr) << "the only way to the device settings";
    EXPECT_TRUE(options->isShowing());

    const auto image = render(*window);
    saveToGallery(image, "standalone-window");
    // Editor point (5, 460), near its bottom-left corner, shifted by the frame and title bar.
    EXPECT_EQ(hex(pixel(image, 4 + 5, 30 + 460)), "#101010");
    // The window goes before the test bed tears down.
    window.reset();
}

TEST_F(StandaloneWindow, TheStyleNeedsADocumentWindow)
{
    juce::Component loose;
    // A component inside no document window is refused.
    EXPECT_FALSE(StandaloneWindowStyle::apply(loose));

    juce::DocumentWindow window("w", juce::Colours::grey, 0);
    juce::Component content;
    content.setSize(10, 10);
    // Not owned, so the window never deletes content; content is declared after window and
    // destroyed first, which is why it is cleared out before the end.
    window.setContentNonOwned(&content, true);
    EXPECT_TRUE(StandaloneWindowStyle::apply(content));
    // Applied through the content, the style reaches the window around it.
    EXPECT_EQ(window.getBackgroundColour(), juce::Colour(0xff101010));
    window.clearContentComponent();
}
