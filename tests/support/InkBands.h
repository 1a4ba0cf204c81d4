#pragma once

// The bands of ink down a picture, a page or the screen: runs of rows next to each other that
// hold ink, with clear rows between them. With lines of text that never touch, one band is one
// line, so a test counts the lines a drawing or a print shows, and sees the gaps between them.

#include <vector>

namespace qel::test {

// One band: its first and its last inked row.
struct InkBand {
    int first = 0;
    int last = 0;
};

// The bands among the rows from top (included) to bottom (excluded), every step-th row read;
// inked(row) says whether a row holds ink. Rows a step apart that both hold ink are one band.
template <typename RowInked> std::vector<InkBand> inkBands(int top, int bottom, RowInked inked, int step = 1)
{
    std::vector<InkBand> bands;
    for (int row = top; row < bottom; row += step) {
        if (!inked(row))
            continue;
        if (!bands.empty() && bands.back().last == row - step)
            bands.back().last = row;
        else
            bands.push_back({ row, row });
    }
    return bands;
}

} // namespace qel::test
