/*
 * Shows the three linear-drumming priorities as a 3 × 3 grid of LEDs. The constructor looks up
 * each voice's priority parameter, builds the nine LEDs in voice colours, and connects the
 * overlay's clicks to setLevel and setAllLevels. The level array is the single source for both the
 * lit LED in each row and the parameter values, which are written as level × 0.5 and read back
 * through levelFromNormalised. The trigger methods flash one LED in a row for a note that passed
 * or was blocked.
 */
#include "gui/widgets/LinearDrummingMatrix.h"

#include "core/bindings/parameters/ParameterTable.h"
#include "gui/look/SchemeColourId.h"
#include "gui/widgets/LightTiming.h"

namespace
{
const char* priorityId(int voice)
{
    namespace parameters = core::bindings::parameters;
    return parameters::idOf(parameters::row::linearPriority.of(voice));
}

juce::Colour voiceColour(const ColorScheme& scheme, int voice)
{
    // Voice 0 takes the kick colour and voice 1 the snare colour; any other voice gets the hi-hat
    // colour.
    return voice == 0 ? scheme.bd : voice == 1 ? scheme.sn : scheme.hh;
}

bool isVoice(int voice)
{
    return voice >= 0 && voice < LinearDrummingMatrix::voices;
}
} // namespace

LinearDrummingMatrix::LinearDrummingMatrix(juce::AudioProcessorValueTreeState& parameterState,
                                           const ColorScheme& scheme, std::function<void()> written,
                                           MidiMappingManager* names)
    : state(parameterState)
    , onPrioritiesWritten(std::move(written))
    , nameSource(names)
{
    setWantsKeyboardFocus(false);
    for (int v = 0; v < voices; ++v)
        parameters[std::size_t(v)] = state.getParameter(priorityId(v));

    for (int v = 0; v < voices; ++v)
        for (int c = 0; c < levels; ++c)
        {
            auto& led = leds[std::size_t(v)][std::size_t(c)];
            led = std::make_unique<PriorityLEDButton>();
            led->setColour(voiceColour(scheme, v));
            if (auto* parameter = parameters[std::size_t(v)])
                led->setTitle(parameter->getName(64) + " Priority " + juce::String(c + 1));
            addAndMakeVisible(*led);
        }

    // The overlay reports a row as a voice and a column as a level.
    overlay.onCellPressed = [this](int row, int column) { setLevel(row, column); };
    overlay.onColumnDoubleClicked = [this](int column) { setAllLevels(column); };
    // Added after the LEDs, the overlay lies above them and receives the clicks.
    addAndMakeVisible(overlay);

    updateFromParameters();
    if (nameSource != nullptr)
        nameSource->addInstrumentNameListener(this);
}

LinearDrummingMatrix::~LinearDrummingMatrix()
{
    // This mirrors the registration in the constructor, so the manager never calls back into a
    // destroyed matrix.
    if (nameSource != nullptr)
        nameSource->removeInstrumentNameListener(this);
}

int LinearDrummingMatrix::levelFromNormalised(float normalised)
{
    // For example, 0.5 becomes int(1.5), which is 1, and 1.0 becomes int(2.5), which is 2. Values
    // outside 0 to 1 are clamped to levels 0 to 2.
    return juce::jlimit(0, levels - 1, int(normalised * 2.0f + 0.5f));
}

void LinearDrummingMatrix::updateFromParameters()
{
    for (int v = 0; v < voices; ++v)
    {
        const auto* parameter = parameters[std::size_t(v)];
        level[std::size_t(v)] = parameter == nullptr ? 0 : levelFromNormalised(parameter->getValue());
    }
    updateDisplayStates();
}

void LinearDrummingMatrix::updateDisplayStates()
{
    for (int v = 0; v < voices; ++v)
        for (int c = 0; c < levels; ++c)
            leds[std::size_t(v)][std::size_t(c)]->setLit(level[std::size_t(v)] == c);
}

void LinearDrummingMatrix::updateParameterFromMatrix()
{
    for (int v = 0; v < voices; ++v)
        if (auto* parameter = parameters[std::size_t(v)])
        {
            parameter->beginChangeGesture();
            // Level 0, 1 or 2 is written as 0, 0.5 or 1.0, which levelFromNormalised maps back to
            // the same level.
            parameter->setValueNotifyingHost(float(level[std::size_t(v)]) * 0.5f);
            parameter->endChangeGesture();
        }
    // The callback runs once after all three parameters are written, not once per parameter.
    if (onPrioritiesWritten)
        onPrioritiesWritten();
}

void LinearDrummingMatrix::setLevel(int row, int column)
{
    // Clicking a row's current level writes nothing and skips onPrioritiesWritten.
    if (!isVoice(row) || level[std::size_t(row)] == column)
        return;
    level[std::size_t(row)] = column;
    updateDisplayStates();
    updateParameterFromMatrix();
}

void LinearDrummingMatrix::setAllLevels(int column)
{
    // Every voice takes the same column, and all three parameters are written even if none
    // changed.
    level.fill(column);
    updateDisplayStates();
    updateParameterFromMatrix();
}

void LinearDrummingMatrix::triggerPass(int voice, double bpm)
{
    if (!isVoice(voice))
        return;
    auto& led = *leds[std::size_t(voice)][std::size_t(level[std::size_t(voice)])];
    // The LED at the voice's current level is flashed with its own colour. At 120 bpm that means a
    // 75 ms hold within a 125 ms step.
    led.flashPass(LightTiming::holdMilliseconds(bpm), LightTiming::stepMilliseconds(bpm), led.getColour());
}

void LinearDrummingMatrix::triggerBlock(int voice, int blockingVoice, double bpm)
{
    if (!isVoice(voice) || !isVoice(blockingVoice))
        return;
    // The lit LED sits in the blocked voice's row but at the column of the blocking voice's level.
    // It shows the fill-light colour for one step.
    leds[std::size_t(voice)][std::size_t(level[std::size_t(blockingVoice)])]->flashBlock(
        LightTiming::stepMilliseconds(bpm), findColour(SchemeColourId::fillLight));
}

void LinearDrummingMatrix::setVoiceColours(const ColorScheme& scheme)
{
    for (int v = 0; v < voices; ++v)
        for (auto& led : leds[std::size_t(v)])
            led->setColour(voiceColour(scheme, v));
}

void LinearDrummingMatrix::resized()
{
    // For example, 300 × 150 gives cells of 100 × 50 and a side of min(46, max(20, 12)) = 20, so
    // LED (0, 0) sits at (40, 15).
    const auto cellWidth = getWidth() / levels;
    const auto cellHeight = getHeight() / voices;
    const auto side =
        juce::jmin(juce::jmin(cellWidth, cellHeight) - 4, juce::jmax(int(0.4 * cellHeight), 12));
    for (int v = 0; v < voices; ++v)
        for (int c = 0; c < levels; ++c)
            leds[std::size_t(v)][std::size_t(c)]->setBounds(
                c * cellWidth + (cellWidth - side) / 2, v * cellHeight + (cellHeight - side) / 2, side, side);
    overlay.setBounds(getLocalBounds());
    // The overlay covers the whole matrix and gets the same cell size, so its row and column match
    // the LEDs beneath.
    overlay.setCells(voices, levels, cellWidth, cellHeight);
}
