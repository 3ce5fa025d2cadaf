#pragma once

#include <juce_graphics/juce_graphics.h>

// The quantities of the editor's grid for a root component of width W and height H: 14
// equal columns between side margins, a header, two heading rows and two blocks of three
// voice rows, all scaled from the design size 1050 x 467. Every control's bounds come from
// here, so the layout can be checked without building a single widget.
struct LayoutGrid
{
    using Bounds = juce::Rectangle<int>;

    int width = 0;
    int height = 0;
    int column = 0;        // c
    int header = 0;        // hdr
    int heading = 0;       // hd
    int gap = 0;           // g
    int rest = 0;          // the height left for the six voice rows
    int row = 0;           // r
    int firstHeadingY = 0; // y1: also the top of the masks
    int upperRowsY = 0;    // yU
    int secondHeadingY = 0;
    int lowerRowsY = 0; // yL
    int knob = 0;       // k
    int knobInsetX = 0; // m
    int knobInsetY = 0; // o
    int dot = 0;        // d
    int dotHalf = 0;    // s
    int dotInsetY = 0;  // q
    int halfRow = 0;    // hr

    static LayoutGrid forSize(int width, int height);

    // Left edge of column n, n = 0..13.
    int columnX(int n) const { return 20 + n * column; }

    // Top of upper or lower voice row v (0 kick, 1 snare, 2 hi-hat).
    int upperRowTop(int voice) const { return upperRowsY + voice * row; }
    int lowerRowTop(int voice) const { return lowerRowsY + voice * row; }

    // The three building blocks of the voice rows.
    Bounds cell(int columnIndex, int rowTop) const;
    Bounds knobIn(int columnIndex, int rowTop) const;
    Bounds dotAt(int x, int rowTop) const;

    // Header row.
    Bounds presetPanel() const;
    Bounds titleLabel() const;
    // Without a transport button (plug-in builds) the other two header buttons take its
    // column and the one before.
    Bounds drumIconButton(bool hasTransport) const;
    Bounds settingsButton(bool hasTransport) const;
    Bounds transportButton() const;

    // First heading row and the XY pad.
    Bounds xyMapHeader() const;
    Bounds columnHeaderLabel(int n) const; // n = 0..10
    Bounds xyPad() const;
    float xyPadInset() const;

    // Upper voice rows.
    Bounds voiceNameLabel(int voice) const { return cell(3, upperRowTop(voice)); }
    Bounds densityKnob(int voice) const { return knobIn(4, upperRowTop(voice)); }
    Bounds chaosKnob(int voice) const { return knobIn(5, upperRowTop(voice)); }
    Bounds blendKnob(int voice) const { return knobIn(6, upperRowTop(voice)); }
    Bounds stepsDisplay(int voice) const { return cell(7, upperRowTop(voice)); }
    Bounds pulsesDisplay(int voice) const { return cell(8, upperRowTop(voice)); }
    Bounds startDisplay(int voice) const { return cell(9, upperRowTop(voice)); }
    Bounds swingKnob(int voice) const { return knobIn(10, upperRowTop(voice)); }
    Bounds shiftKnob(int voice) const { return knobIn(11, upperRowTop(voice)); }
    Bounds humanizeKnob(int voice) const { return knobIn(12, upperRowTop(voice)); }
    Bounds clockDisplay(int voice) const { return cell(13, upperRowTop(voice)); }
    Bounds mapHitDot(int voice) const { return dotBefore(5, upperRowTop(voice)); }
    Bounds chaosHitDot(int voice) const { return dotBefore(6, upperRowTop(voice)); }
    Bounds blendOutDot(int voice) const { return dotBefore(7, upperRowTop(voice)); }
    // Sits 8 pixels further left than the other dots, between the pulses and start displays.
    Bounds euclidHitDot(int voice) const { return dotAt(columnX(9) - dotHalf - 10, upperRowTop(voice)); }
    Bounds euclidStartDot(int voice) const { return dotBefore(10, upperRowTop(voice)); }

    // Second heading row: "CHANNEL", "PROB", "LINEAR DRUMMING", "PROB", "LEVEL", "RANDOM",
    // "DRUM NOTE" for n = 0..6.
    Bounds lowerHeaderLabel(int n) const;
    Bounds ledHeaderLabel() const { return cell(13, secondHeadingY).withHeight(heading); }
    // n = 0..2 head columns 8..10 of the heading row; n = 3, 4 sit in the middle lower row.
    Bounds benderRateLabel(int n) const;
    Bounds benderRandomizeLabel() const;

    // Lower voice rows.
    Bounds lowerVoiceNameLabel(int voice) const { return cell(0, lowerRowTop(voice)); }
    Bounds probPreKnob(int voice) const { return knobIn(1, lowerRowTop(voice)); }
    Bounds probPostKnob(int voice) const { return knobIn(5, lowerRowTop(voice)); }
    Bounds levelKnob(int voice) const { return knobIn(6, lowerRowTop(voice)); }
    Bounds velRandomKnob(int voice) const { return knobIn(7, lowerRowTop(voice)); }
    Bounds noteDisplay(int voice) const { return {columnX(11), lowerRowTop(voice), 2 * column, row}; }
    Bounds patternLed(int voice) const { return cell(13, lowerRowTop(voice)); }
    Bounds preGateDot(int voice) const { return dotBefore(2, lowerRowTop(voice)); }
    Bounds postGateDot(int voice) const { return dotBefore(6, lowerRowTop(voice)); }
    Bounds velocityDot(int voice) const { return dotBefore(7, lowerRowTop(voice)); }

    // Linear drumming and the velocity bender.
    Bounds linearMatrix() const;
    Bounds benderKnob(int n) const; // n = 0..4: 1n, 2n, 4n, 4nt, 8n
    Bounds benderResetButton() const;

    // The masks cover everything below the header; the overlays sit 10 pixels inside it.
    Bounds belowHeader() const { return {0, firstHeadingY, width, height - firstHeadingY}; }
    Bounds overlay() const { return belowHeader().reduced(10); }

    // The voice names', the title's and the displays' font height.
    float nameFontHeight() const;

private:
    // A dot just left of the line before column n.
    Bounds dotBefore(int n, int rowTop) const { return dotAt(columnX(n) - dotHalf - 2, rowTop); }
};
