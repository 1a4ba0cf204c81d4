// The result table's column drawn over a headless window: the rows below the heading band,
// odd records striped whatever the first row shown, rows stopping at the frame, the separator
// line, and the geometry scaled by the heading picture.

#include "app/atlas/database/DBTableLayout.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Region.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Green in the framework's colour values and as the surface holds it.
constexpr int32_t stripe = 0x00FF00;
constexpr int frameX = 10, frameY = 10, frameW = 100, frameH = 120;

qelValue states(int count)
{
    qelValue records = qelMakeList(8, 100, QEL_GENERAL_LIST);
    for (int i = 0; i < count; ++i)
        qelAddItem(records, qelListOf({ "x", "x", qelMakeInt(1000 + i), qelMakeFloat(2.5f), qelMakeInt(5000 * (i + 1)) }));
    return records;
}

} // namespace

TEST(DBTableLayout, OddRecordsAreStripedAndRowsStopAtTheFrame)
{
    UiFixture ui;
    DBTableLayout layout;
    layout.setup(states(40), 1, 1, stripe, 0);
    ASSERT_GT(layout.rowHeight(), 0);
    EXPECT_EQ(layout.headingHeight(), 53);
    layout.setRect(qelRectValue(frameX, frameY, frameW, frameH));
    layout.setHeading(4, "None", qelNil);
    EXPECT_EQ(layout.columnField(), 4);

    for (int first : { 0, 1 }) {
        layout.setFirstRow(first);
        qelRectangle(0, 0, 200, 200, 0xFFFFFF);
        layout.drawColumn();
        int top = frameY + 53 + 2;
        int h = layout.rowHeight();
        // The left edge of each cell holds no text (the figures are right-aligned).
        for (int row = 0; top + row * h < frameY + frameH; ++row) {
            bool odd = (first + row) % 2 == 1;
            int y = top + row * h + h / 2;
            if (y >= frameY + frameH)
                break;
            EXPECT_EQ(ui.pixel(frameX + 3, y) & 0xFFFFFF, odd ? 0x00FF00u : 0xFFFFFFu) << "first " << first << " row " << row;
        }
        // Nothing below the frame; the separator line at its right edge.
        EXPECT_EQ(ui.pixel(frameX + 3, frameY + frameH + 2) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_NE(ui.pixel(frameX + frameW - 1, frameY + 5) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(ui.pixel(frameX + frameW + 1, frameY + 5) & 0xFFFFFF, 0xFFFFFFu);
    }
}

TEST(DBTableLayout, RowsStopAtTheLastRecordAndPrintModeDrawsNoHeading)
{
    UiFixture ui;
    DBTableLayout layout;
    layout.setup(states(2), 1, 2, stripe, 1);
    layout.setRect(qelRectValue(frameX, frameY, frameW, frameH));
    layout.setHeading(4, "None", qelNil);
    qelRectangle(0, 0, 200, 200, 0xFFFFFF);
    layout.drawColumn();
    int top = frameY + 53 + 2;
    int h = layout.rowHeight();
    EXPECT_EQ(ui.pixel(frameX + 3, top + h + 1) & 0xFFFFFF, 0x00FF00u) << "the second record, striped";
    EXPECT_EQ(ui.pixel(frameX + 3, top + 2 * h + 1) & 0xFFFFFF, 0xFFFFFFu) << "no third record";
}

TEST(DBTableLayout, APrintedColumnDrawsOnlyTheRowsItHoldsWhole)
{
    // A frame holding three rows and a half under the heading: paper is not clipped, so the
    // half row is left for the next page of rows; on the screen it shows, cut at the frame.
    UiFixture ui;
    for (int32_t printMode : { 1, 0 }) {
        DBTableLayout layout;
        layout.setup(states(40), 1, 1, stripe, printMode);
        layout.setHeading(4, "None", qelNil);
        int h = layout.rowHeight();
        ASSERT_GT(h, 3);
        int height = 53 + 2 + 3 * h + h / 2;
        EXPECT_EQ(layout.rowsInFrame(height), 3);
        layout.setRect(qelRectValue(frameX, frameY, frameW, height));
        // The fourth row shown is an odd record: striped where it is drawn.
        layout.setFirstRow(0);
        qelRectangle(0, 0, 200, 300, 0xFFFFFF);
        layout.drawColumn();
        int top = frameY + 53 + 2;
        EXPECT_EQ(ui.pixel(frameX + 3, top + h + 1) & 0xFFFFFF, 0x00FF00u) << "the second row";
        EXPECT_EQ(ui.pixel(frameX + 3, top + 3 * h + 1) & 0xFFFFFF, printMode ? 0xFFFFFFu : 0x00FF00u)
            << (printMode ? "no part of a fourth row on paper" : "the fourth row's part on the screen");
        EXPECT_EQ(ui.pixel(frameX + 3, top + 4 * h + 1) & 0xFFFFFF, 0xFFFFFFu) << "nothing past the frame";
    }
    // Rows taller than the frame still print one a page.
    DBTableLayout tall;
    tall.setup(states(3), 1, 22, stripe, 1);
    EXPECT_EQ(tall.rowsInFrame(120), 1);
}

TEST(DBTableLayout, TheCurrentFieldKeepsItsHeadingAndAFieldPastTheDatabaseLoadsNone)
{
    UiFixture ui;
    DBTableLayout layout;
    layout.setup(states(1), 1, 1, stripe, 0);
    layout.setHeading(4, "None", "Popula\xE7\xE3o");
    layout.setHeading(4, "None", "outro");
    EXPECT_EQ(std::string(qelCString(layout.headingText())), "Popula\xE7\xE3o");
    layout.setHeading(60, "None", "fora");
    EXPECT_EQ(layout.columnField(), 60);
    EXPECT_EQ(std::string(qelCString(layout.headingText())), "Popula\xE7\xE3o");
    // Without a heading picture the scaled sizes keep the band.
    EXPECT_EQ(layout.scaledWidth(150), 0);
    EXPECT_EQ(layout.scaledHeight(150), 53);
}

TEST(DBTableLayout, AColumnCutAtItsRightShowsTheLeftOfItsCellsAsWhole)
{
    // The screen cuts the last column at the scroller: what shows of it is what the whole column
    // shows there, the figures' first digits included (right-aligned in the cut cell, "25,000"
    // would read as "5,000" or another figure).
    UiFixture ui;
    constexpr int cutW = 90;
    auto drawn = [&](int width, int wholeWidth) {
        DBTableLayout layout;
        layout.setup(states(6), 1, 1, stripe, 0);
        layout.setHeading(4, "None", qelNil);
        layout.setRect(qelRectValue(frameX, frameY, width, frameH), wholeWidth);
        qelRectangle(0, 0, 200, 200, 0xFFFFFF);
        layout.drawColumn();
        // The cells' part left of the cut, short of the separator drawn at the cut.
        std::vector<uint32_t> pixels;
        for (int y = frameY + 53 + 2; y < frameY + frameH; ++y)
            for (int x = frameX + 2; x < frameX + cutW - 1; ++x)
                pixels.push_back(ui.pixel(x, y) & 0xFFFFFF);
        return pixels;
    };
    std::vector<uint32_t> whole = drawn(frameW, 0);
    auto ink = [](uint32_t pixel) { return pixel != 0xFFFFFFu && pixel != 0x00FF00u; };
    EXPECT_GT(std::count_if(whole.begin(), whole.end(), ink), 0) << "no figure reaches the cut: the case shows nothing";
    EXPECT_TRUE(drawn(cutW, frameW) == whole) << "the cut column's cells moved left";
}

TEST(DBTableLayout, ACellsTextKeepsABlankFromTheColumnsEdges)
{
    // A right-aligned figure ending on the separator would read as one word with the next
    // column's text, a left-aligned name starting on the rule before it as one with the figure.
    UiFixture ui;
    struct Case {
        int32_t field;
        int firstX, lastX; // the columns that stay blank
        const char* what;
    };
    const Case cases[] = {
        { 4, frameX + frameW - 4, frameX + frameW - 2, "a figure before the separator" },
        { 1, frameX, frameX + 3, "a name after the left edge" },
    };
    for (const Case& c : cases) {
        DBTableLayout layout;
        qelValue records = qelMakeList(8, 100, QEL_GENERAL_LIST);
        for (int i = 0; i < 4; ++i)
            qelAddItem(records, qelListOf({ "x", "WWW", qelMakeInt(1), qelMakeFloat(2.5f), qelMakeInt(88888 + i) }));
        layout.setup(records, 1, 1, stripe, 0);
        layout.setHeading(c.field, "None", qelNil);
        layout.setRect(qelRectValue(frameX, frameY, frameW, frameH));
        qelRectangle(0, 0, 200, 200, 0xFFFFFF);
        layout.drawColumn();
        int top = frameY + 53 + 2;
        int ink = 0;
        int inkAnywhere = 0;
        for (int y = top; y < top + 4 * layout.rowHeight(); ++y)
            for (int x = frameX; x < frameX + frameW - 1; ++x) {
                uint32_t p = ui.pixel(x, y) & 0xFFFFFF;
                bool isInk = p != 0xFFFFFFu && p != 0x00FF00u;
                inkAnywhere += isInk;
                ink += isInk && x >= c.firstX && x <= c.lastX;
            }
        EXPECT_GT(inkAnywhere, 0) << c.what << ": nothing drawn";
        EXPECT_EQ(ink, 0) << c.what;
    }
}

TEST(DBTableLayout, TheCriterionStartsWhereTheCellsTextStarts)
{
    // The criterion under a heading starting on the column's left rule read as part of the
    // column before it; it keeps the cells' blank from the edge, and a name in the cells below
    // starts no further left than it.
    UiFixture ui;
    DBTableLayout layout;
    qelValue records = qelMakeList(8, 100, QEL_GENERAL_LIST);
    qelAddItem(records, qelListOf({ "x", "WWW", qelMakeInt(1), qelMakeFloat(2.5f), qelMakeInt(1) }));
    layout.setup(records, 1, 1, stripe, 0);
    layout.setHeading(1, "None", "Am\xE9rica do Sul");
    layout.setRect(qelRectValue(frameX, frameY, frameW, frameH));
    qelRectangle(0, 0, 200, 200, 0xFFFFFF);
    layout.drawColumn();
    auto firstInk = [&](int fromY, int toY) {
        for (int x = frameX; x < frameX + frameW - 1; ++x)
            for (int y = fromY; y < toY; ++y)
                if ((ui.pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu)
                    return x;
        return frameX + frameW;
    };
    int cellsTop = frameY + layout.headingHeight() + 2;
    int criterion = firstInk(frameY, cellsTop);
    int name = firstInk(cellsTop, cellsTop + layout.rowHeight());
    ASSERT_LT(criterion, frameX + frameW) << "no criterion drawn";
    EXPECT_GT(criterion, frameX + 3) << "the criterion on the rule";
    EXPECT_GE(criterion + 1, name) << "the criterion left of the names";
}
