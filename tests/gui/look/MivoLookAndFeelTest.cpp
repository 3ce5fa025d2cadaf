/*
 * Checks how ColorScheme colours are registered on MivoLookAndFeel. SchemeColourId numbers the
 * fifteen scheme colours consecutively upward from 0x2000001 in field order. applyScheme sets
 * exactly those ids and records the scheme it applied. findSchemeColour reads an id back through
 * either a component or the look-and-feel itself. A stock LookAndFeel_V4 supplies the framework
 * colours to compare against, showing that a scheme change leaves them untouched.
 */
#include "gui/look/MivoLookAndFeel.h"
#include "gui/look/SchemeColourId.h"
#include "gui/look/SchemeColours.h"

#include <gtest/gtest.h>

namespace
{
// A sample of stock JUCE colour ids across several widget types, used to show that applying a
// scheme changes none of them.
std::vector<int> frameworkIds()
{
    return {juce::ResizableWindow::backgroundColourId,
            juce::Label::textColourId,
            juce::Slider::rotarySliderFillColourId,
            juce::Slider::thumbColourId,
            juce::TextButton::buttonColourId,
            juce::TextEditor::backgroundColourId,
            juce::ScrollBar::thumbColourId,
            juce::PopupMenu::backgroundColourId,
            juce::ComboBox::backgroundColourId,
            juce::DocumentWindow::textColourId};
}
} // namespace

TEST(SchemeColourIds, NameTheFifteenColoursInFieldOrder)
{
    // For example, background is 0x2000001, the three voice colours take 0x200000A to 0x200000C,
    // and their accents follow at 0x200000D.
    EXPECT_EQ(SchemeColourId::background, 0x2000001);
    EXPECT_EQ(SchemeColourId::fillLight, 0x2000003);
    EXPECT_EQ(SchemeColourId::accent, 0x2000009);
    EXPECT_EQ(SchemeColourId::hhAcc, 0x200000F);
    EXPECT_EQ(SchemeColourId::voice(0), 0x200000A);
    EXPECT_EQ(SchemeColourId::voice(2), 0x200000C);
    EXPECT_EQ(SchemeColourId::voiceAccent(0), 0x200000D);
    EXPECT_EQ(SchemeColourId::voiceAccent(1), 0x200000E);
}

TEST(MivoLookAndFeel, RegistersTheDarkSchemeUnderTheIdsInOrder)
{
    MivoLookAndFeel look;
    const auto& dark = ColorScheme::dark();
    look.applyScheme(dark);

    // coloursInIdOrder lists the scheme's colours in id order, so index i pairs with id 0x2000001
    // + i.
    const auto expected = SchemeColourId::coloursInIdOrder(dark);
    for (int i = 0; i < SchemeColourId::count; ++i)
        EXPECT_EQ(look.findColour(0x2000001 + i), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(look.findColour(0x2000001), juce::Colour(0xff101010));
    EXPECT_EQ(look.findColour(0x2000003), juce::Colour(0xff3c3c40));
    EXPECT_EQ(look.findColour(0x200000A), juce::Colour(0xffff4757));
    EXPECT_EQ(look.getAppliedScheme(), dark);
}

TEST(MivoLookAndFeel, ASecondSchemeReplacesExactlyTheFifteenAndNoFrameworkColour)
{
    const juce::LookAndFeel_V4 framework;
    MivoLookAndFeel look;
    look.applyScheme(ColorScheme::dark());
    const auto& light = ColorScheme::light();
    look.applyScheme(light);

    // The ids just below and just above the fifteen stay unspecified, so applyScheme writes no
    // neighbouring id.
    EXPECT_FALSE(look.isColourSpecified(0x2000000));
    EXPECT_FALSE(look.isColourSpecified(0x2000010));
    const auto expected = SchemeColourId::coloursInIdOrder(light);
    for (int i = 0; i < SchemeColourId::count; ++i)
    {
        // Every one of the fifteen ids is specified and holds the light value after the dark
        // scheme is replaced.
        EXPECT_TRUE(look.isColourSpecified(0x2000001 + i));
        EXPECT_EQ(look.findColour(0x2000001 + i), expected[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(look.findColour(SchemeColourId::background), juce::Colour(0xfff0f0f0));
    for (const int id : frameworkIds())
        EXPECT_EQ(look.findColour(id), framework.findColour(id)) << std::hex << id;
}

TEST(MivoLookAndFeel, BeforeAnySchemeTheIdsAreOpaqueBlackAndTheCopyIsTransparent)
{
    MivoLookAndFeel look;
    juce::Component component;
    component.setLookAndFeel(&look);

    // Before any scheme is applied, every scheme id reads as opaque black through either route.
    // The recorded scheme, however, holds only transparent juce::Colour() values.
    for (int id = SchemeColourId::first; id < SchemeColourId::first + SchemeColourId::count; ++id)
    {
        EXPECT_EQ(findSchemeColour(component, id), juce::Colours::black) << std::hex << id;
        EXPECT_EQ(findSchemeColour(look, id), juce::Colours::black) << std::hex << id;
    }
    for (const auto colour : SchemeColourId::coloursInIdOrder(look.getAppliedScheme()))
        EXPECT_EQ(colour, juce::Colour());

    // A colour set on the component itself wins over its look-and-feel.
    look.applyScheme(ColorScheme::dark());
    // A colour set on the component wins for that one id only; fill still comes from the applied
    // scheme.
    component.setColour(SchemeColourId::accent, juce::Colours::orange);
    EXPECT_EQ(findSchemeColour(component, SchemeColourId::accent), juce::Colours::orange);
    EXPECT_EQ(findSchemeColour(component, SchemeColourId::fill), ColorScheme::dark().fill);
    // 0x2000010 lies past the fifteen ids and still reads as black.
    EXPECT_EQ(findSchemeColour(component, 0x2000010), juce::Colours::black);
    component.setLookAndFeel(nullptr);
}
