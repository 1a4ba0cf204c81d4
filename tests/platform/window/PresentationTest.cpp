// What is presented: the front buffer, and the active layers over a copy of it. A layer that
// makes its area from the front buffer itself does so only when no layer below it drew.

#include "platform/window/Presentation.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::gfx::Rect;
using platform::gfx::Surface;

namespace {

// Inverts the pixels of its area, from the front buffer when asked to.
class InvertingLayer final : public PresentationLayer {
public:
    explicit InvertingLayer(Rect area)
        : m_area(area)
    {
    }
    bool active() const override { return true; }
    void compose(gfx::SurfaceView shown, Rect& dirty) override
    {
        ++composed;
        invert(shown, shown, dirty);
    }
    Rect replaces() const override { return m_area; }
    void composeFrom(const Surface& front, gfx::SurfaceView shown, Rect& dirty) override
    {
        ++composedFrom;
        invert(front.view(), shown, dirty);
    }
    int composed = 0;
    int composedFrom = 0;

private:
    void invert(gfx::ConstSurfaceView from, gfx::SurfaceView shown, Rect& dirty) const
    {
        for (int y = m_area.top; y < m_area.bottom; ++y)
            for (int x = m_area.left; x < m_area.right; ++x)
                shown.row(y)[x] = ~from.row(y)[x] & 0xFFFFFF;
        dirty = dirty.united(m_area);
    }

    Rect m_area;
};

// Fills its area with one colour.
class FillingLayer final : public PresentationLayer {
public:
    bool active() const override { return true; }
    void compose(gfx::SurfaceView shown, Rect& dirty) override
    {
        for (int y = 0; y < 4; ++y)
            std::fill(shown.row(y), shown.row(y) + 4, 0x00FF00u);
        dirty = dirty.united(Rect { 0, 0, 4, 4 });
    }
};

Surface pattern()
{
    Surface front(12, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            front.setPixel(x, y, uint32_t(x * 16 + y));
    return front;
}

} // namespace

TEST(Presentation, AReplacingLayerMakesItsAreaFromTheFrontAndTheRestIsCopied)
{
    Surface front = pattern();
    InvertingLayer invert(Rect { 3, 2, 9, 6 });
    addPresentationLayer(&invert, 100);
    Rect dirty;
    const Surface& shown = composePresentation(front, dirty);
    EXPECT_EQ(invert.composedFrom, 1);
    EXPECT_EQ(invert.composed, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            bool inside = x >= 3 && x < 9 && y >= 2 && y < 6;
            ASSERT_EQ(shown.pixel(x, y), inside ? ~front.pixel(x, y) & 0xFFFFFF : front.pixel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(dirty, (Rect { 3, 2, 9, 6 }));

    // A layer below that drew first: the replacing one works over what it drew.
    FillingLayer fill;
    addPresentationLayer(&fill, 10);
    dirty = {};
    const Surface& again = composePresentation(front, dirty);
    EXPECT_EQ(invert.composed, 1);
    EXPECT_EQ(again.pixel(3, 3), ~0x00FF00u & 0xFFFFFF) << "the fill, inverted";
    EXPECT_EQ(again.pixel(1, 1), 0x00FF00u);
    EXPECT_EQ(again.pixel(10, 7), front.pixel(10, 7));
    removePresentationLayer(&fill);
    removePresentationLayer(&invert);
    EXPECT_EQ(&composePresentation(front, dirty), &front) << "no layer: the front buffer itself";
}
