/*
 * Draws the velocity bender's button as a filled rounded square with a border that turns accent
 * for flashMilliseconds after a press, and inside it a die or a dash chosen by setMode. A press
 * sets pressed, starts the one-shot timer and calls onClick; the tick clears pressed.
 */
#include "gui/widgets/VBRandomResetButton.h"

#include "gui/look/SchemeColourId.h"
#include "gui/widgets/IconSquare.h"

VBRandomResetButton::VBRandomResetButton()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

VBRandomResetButton::~VBRandomResetButton()
{
    stopTimer();
}

void VBRandomResetButton::setMode(const juce::String& mode)
{
    // Only the exact text "RANDOM" shows the die.
    randomLook = mode == "RANDOM";
    repaint();
}

void VBRandomResetButton::mouseDown(const juce::MouseEvent&)
{
    pressed = true;
    repaint();
    // A second press within the flash restarts the timer, so the flash lasts 100 ms from the
    // latest press.
    startTimer(flashMilliseconds);
    if (onClick)
        onClick();
}

void VBRandomResetButton::timerCallback()
{
    pressed = false;
    // Stopped at the first tick, so the timer acts once per press.
    stopTimer();
    repaint();
}

void VBRandomResetButton::paint(juce::Graphics& g)
{
    const IconSquare square(getWidth(), getHeight());
    const auto s = square.side;
    const auto fill = findColour(SchemeColourId::fill);
    const auto accent = findColour(SchemeColourId::accent);

    g.setColour(fill);
    g.fillRoundedRectangle(square.bounds(), 0.2f * s);
    g.setColour(pressed ? accent : fill);
    // The bounds are reduced by half of the 2.5 stroke so the whole border stays inside the
    // square.
    const auto border = square.bounds().reduced(1.25f);
    g.drawRoundedRectangle(border.withSize(juce::jmax(s - 2.5f, 0.0f), juce::jmax(s - 2.5f, 0.0f)), 0.2f * s,
                           2.5f);

    const auto u = square.unit;
    g.setColour(accent);
    if (randomLook)
    {
        const auto face = square.at(2.0f, 2.0f);
        g.drawRoundedRectangle(face.x, face.y, 20.0f * u, 20.0f * u, 2.5f * u, 2.0f * u);
        // Six pips, two columns of three, at grid x 8 and 16 and y 6, 12 and 18.
        for (const auto x : {8.0f, 16.0f})
            for (const auto y : {6.0f, 12.0f, 18.0f})
            {
                const auto pip = square.at(x, y);
                g.fillEllipse(pip.x - 1.2f * u, pip.y - 1.2f * u, 2.4f * u, 2.4f * u);
            }
        return;
    }
    juce::Path dash;
    // Dash across the middle row of the grid, from x 5 to x 19.
    dash.startNewSubPath(square.at(5.0f, 12.0f));
    dash.lineTo(square.at(19.0f, 12.0f));
    g.strokePath(dash, square.stroke());
}
