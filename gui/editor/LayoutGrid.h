#pragma once

// The quantities of the editor's grid for a root component of width W and height H: 14
// equal columns between side margins, a header, two heading rows and two blocks of three
// voice rows, all scaled from the design size 1050 x 467.
struct LayoutGrid
{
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
};
