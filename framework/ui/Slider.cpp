/*
 * A slider drawn from pictures: one thumb, or two with a bar between them when Double is set,
 * placed along the hot spot in proportion between Minimum and Maximum. Its state lives in
 * properties, Low and High for the thumbs and Range for the smallest gap between them, and setLow
 * and setHigh keep these consistent. draw puts back the screen under the hot spot, grabbed on the
 * first draw, before showing the thumbs. A press picks a thumb or, between two thumbs, the pair,
 * moves it to the pointer and follows drags, calling changed after each move.
 */
#include "framework/ui/Slider.h"

#include "framework/display/Geometry.h"
#include "framework/display/Image.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/EventQueue.h"
#include "framework/ui/ListScrolling.h"
#include "framework/ui/UiRefresh.h"

#include <cstdlib>

Slider::Slider(const qelValue& data)
    : qelMediaControlObject(data)
{
}

Slider::~Slider() = default;

int32_t Slider::span()
{
    // The width of the value range whichever bound is larger, taken in 64 bits so the difference
    // cannot overflow. Example: Minimum 0 and Maximum 100, or the other way round, both give 100.
    return qelClampInt(std::llabs(int64_t(intOf("Maximum")) - intOf("Minimum")), 0, INT32_MAX);
}

Slider::Box Slider::hotSpotBox()
{
    qelValue spot = hotSpot();
    // Without a hot spot the box is empty, at 0,0.
    if (spot.isNil())
        return {};
    return { qelLeft(spot), qelTop(spot), qelWidth(spot), qelHeight(spot) };
}

void Slider::setLow(int32_t n)
{
    int32_t minimum = intOf("Minimum");
    int32_t maximum = intOf("Maximum");
    int64_t high = intOf("High");
    int64_t range = intOf("Range");
    int64_t low = n;
    // Low is kept at or above Minimum. A single slider caps it at Maximum; a double one keeps at
    // least Range below High, pushing High up, or to Maximum when there is no room, and then
    // setting Low Range below it. Example: Maximum 100, Range 10, High 50: 45 gives Low 45 and
    // High 55; 95 gives Low 90 and High 100.
    if (low < minimum) {
        low = minimum;
    } else if (!isDouble() && low > maximum) {
        low = maximum;
    } else if (isDouble() && low > high - range) {
        high = low <= maximum - range ? low + range : maximum;
        low = high - range;
    }
    setInt("Low", qelClampInt(low, INT32_MIN, INT32_MAX));
    setInt("High", qelClampInt(high, INT32_MIN, INT32_MAX));
}

void Slider::setHigh(int32_t n)
{
    int32_t minimum = intOf("Minimum");
    int32_t maximum = intOf("Maximum");
    int64_t low = intOf("Low");
    int64_t range = intOf("Range");
    int64_t high = n;
    // High is capped at Maximum; when it comes within Range of Low, Low moves down with it, or,
    // when that would pass Minimum, the pair is pinned at Minimum and Minimum plus Range. Example:
    // Minimum 0, Range 10, Low 30: 35 gives Low 25; 5 gives Low 0 and High 10.
    if (high > maximum) {
        high = maximum;
    } else if (high < low + range) {
        if (high >= minimum + range) {
            low = high - range;
        } else {
            low = minimum;
            high = minimum + range;
        }
    }
    setInt("Low", qelClampInt(low, INT32_MIN, INT32_MAX));
    setInt("High", qelClampInt(high, INT32_MIN, INT32_MAX));
}

void Slider::loadImages()
{
    // Loading clears the saved screen too, so the next draw grabs it afresh.
    initialized = 1;
    savedScreen = qelNil;
    lowOffset = 0;
    highOffset = 0;
    thumbImage = imageProperty("ThumbImage");
    barImage = imageProperty("BarImage");
    qelValue mask = imageProperty("ThumbMask");
    // The mask is applied only when ThumbMask is given and the thumb is a picture.
    if (hasProperty("ThumbMask") && thumbImage.type() == QEL_IMAGE_TYPE)
        qelSetImageMask(thumbImage, mask);
}

int32_t Slider::thumbLength()
{
    // The pictures load lazily, on the first call that needs them.
    if (!initialized)
        loadImages();
    return vertical() ? qelHeightOf(thumbImage) : qelWidthOf(thumbImage);
}

Slider::Box Slider::thumbRect(int32_t thumb, int32_t spanValue, const Box& h)
{
    int32_t v = intOf(thumb == 1 ? "Low" : "High");
    int32_t length = thumbLength();
    // The thumb's start travels the track less its own length. Example: 200 wide with a 20-pixel
    // thumb gives 180; with Minimum 0, a span of 100 and Low 50, the thumb starts 90 in.
    int32_t travel = qelClampInt(int64_t(vertical() ? h.h : h.w) - length, INT32_MIN, INT32_MAX);
    int32_t offset = qelScaleInt(int64_t(v) - intOf("Minimum"), travel, spanValue);
    if (vertical())
        return { h.x, h.y + offset, h.w, length };
    return { h.x + offset, h.y, length, h.h };
}

Slider::Box Slider::barRect(const Box& low, const Box& high)
{
    // A 4-pixel bar centred across the thumbs, from the end of the low thumb to the start of the
    // high one; its length is negative when they overlap.
    if (vertical())
        return { low.x + low.w / 2 - 2, low.y + low.h, 4, high.y - (low.y + low.h) };
    return { low.x + low.w, low.y + low.h / 2 - 2, high.x - (low.x + low.w), 4 };
}

void Slider::draw()
{
    if (!initialized)
        loadImages();
    if (!isEnabled())
        return;
    Box h = hotSpotBox();
    // The first draw keeps the screen under the hot spot; later draws put it back, erasing the
    // thumbs drawn before.
    if (savedScreen.isNil())
        savedScreen = qelGrabWindowImage(h.x, h.y, h.w, h.h);
    else
        qelShowImageAt(savedScreen, h.x, h.y, 0, 0, 0, 0);
    // Without a thumb picture there is nothing to show and no length to place it by.
    if (thumbImage.type() != QEL_IMAGE_TYPE)
        return;
    int32_t s = span();
    Box low = thumbRect(1, s, h);
    // A double slider with a zero span draws only the low thumb.
    if (isDouble() && s > 0) {
        Box high = thumbRect(2, s, h);
        Box bar = barRect(low, high);
        // The bar goes first so the thumbs cover its ends; its thickness is the picture's own
        // height.
        if (bar.w > 0 && barImage.type() == QEL_IMAGE_TYPE)
            qelShowImageAt(barImage, bar.x, bar.y, bar.w, qelHeightOf(barImage), 0, 0);
        qelShowImageAt(thumbImage, low.x, low.y, 0, 0, 0, 0);
        qelShowImageAt(thumbImage, high.x, high.y, 0, 0, 0, 0);
    } else {
        qelShowImageAt(thumbImage, low.x, low.y, 0, 0, 0, 0);
    }
}

void Slider::pointerOffset(int32_t x, int32_t y, int32_t& travel, int32_t& offset)
{
    Box h = hotSpotBox();
    int32_t length = thumbLength();
    travel = qelClampInt(int64_t(vertical() ? h.h : h.w) - length, INT32_MIN, INT32_MAX);
    // The offset is measured from the thumb's centre, so the thumb lands centred on the pointer.
    offset = qelClampInt(int64_t(vertical() ? y - h.y : x - h.x) - length / 2, INT32_MIN, INT32_MAX);
}

int32_t Slider::thumbAt(int32_t x, int32_t y)
{
    int32_t s = span();
    if (s == 0)
        return 0;
    Box h = hotSpotBox();
    int32_t length = thumbLength();
    int32_t travel = qelClampInt(int64_t(vertical() ? h.h : h.w) - length, INT32_MIN, INT32_MAX);
    int64_t p = vertical() ? int64_t(y) - h.y : int64_t(x) - h.x;
    int64_t minimum = intOf("Minimum");
    int64_t lowEnd = int64_t(qelScaleInt(intOf("Low") - minimum, travel, s)) + length;
    int64_t highStart = qelScaleInt(intOf("High") - minimum, travel, s);
    // 1 for the low thumb (at or before its far end), 2 for the high thumb (at or past its start),
    // 3 for the stretch between, which drags the pair. Example: travel 180, span 100, a 20-pixel
    // thumb, Low 20 and High 60: the low thumb ends at 56, the high one starts at 108, so a press
    // at 80 gives 3.
    if (p <= lowEnd)
        return 1;
    return p >= highStart ? 2 : 3;
}

void Slider::beginRangeDrag(int32_t x, int32_t y)
{
    int32_t travel = 0, offset = 0;
    pointerOffset(x, y, travel, offset);
    if (travel > 0) {
        // Low and High are kept as offsets from the value under the pointer, so the pair moves
        // with it without jumping.
        int64_t v = int64_t(intOf("Minimum")) + qelScaleInt(span(), offset, travel);
        lowOffset = qelClampInt(intOf("Low") - v, INT32_MIN, INT32_MAX);
        highOffset = qelClampInt(intOf("High") - v, INT32_MIN, INT32_MAX);
    } else {
        lowOffset = 0;
        highOffset = 0;
    }
}

void Slider::moveTo(int32_t x, int32_t y)
{
    int32_t travel = 0, offset = 0;
    pointerOffset(x, y, travel, offset);
    // A track no longer than the thumb has no positions to choose from.
    if (travel <= 0)
        return;
    int32_t minimum = intOf("Minimum");
    int32_t maximum = intOf("Maximum");
    // The pointer's offset is scaled from 0..travel back onto the span, counted from Minimum.
    int64_t v = int64_t(minimum) + qelScaleInt(offset, span(), travel);
    auto clamp = [](int64_t n) { return qelClampInt(n, INT32_MIN, INT32_MAX); };
    if (activeThumb == 1) {
        setLow(clamp(v));
    } else if (activeThumb == 2) {
        setHigh(clamp(v));
    } else {
        int64_t lo = v + lowOffset;
        int64_t hi = v + highOffset;
        // Moving the pair keeps its width: past Minimum, Low is pinned there, past Maximum, High
        // is. In every branch High is set after Low, since setHigh reads the new Low.
        if (lo < minimum) {
            setLow(minimum);
            setHigh(clamp(int64_t(minimum) + highOffset - lowOffset));
        } else if (hi <= maximum) {
            setLow(clamp(lo));
            setHigh(clamp(hi));
        } else {
            setLow(clamp(int64_t(maximum) - highOffset + lowOffset));
            setHigh(maximum);
        }
    }
    draw();
}

int32_t Slider::track(int32_t x, int32_t y, int32_t, int32_t)
{
    // A single slider always moves its one thumb.
    activeThumb = isDouble() ? thumbAt(x, y) : 1;
    if (activeThumb == 3)
        beginRangeDrag(x, y);
    // The press itself moves the thumb to the pointer before any drag.
    moveTo(x, y);
    changed();
    qelUiUpdateWindow();
    qelFollowDrags([this](int32_t px, int32_t py) {
        moveTo(px, py);
        changed();
        qelUiUpdateWindow();
    });
    return 1;
}

qelValue Slider::perform(const qelValue& action, const qelValue& data)
{
    auto number = [&] { return qelIntValue(data); };
    // Increment and Range are kept between the floor and Maximum minus Minimum: with Minimum 0 and
    // Maximum 100, 150 becomes 100 and -3 becomes the floor.
    auto bounded = [&](int32_t floor) {
        int32_t n = number();
        int32_t most = qelClampInt(int64_t(intOf("Maximum")) - intOf("Minimum"), INT32_MIN, INT32_MAX);
        if (n < 0)
            n = floor;
        else if (n > most)
            n = most;
        return n;
    };
    if (action == "IsVertical")
        return qelMakeBoolean(vertical());
    if (action == "SetVertical") {
        setBool("Vertical", qelIsTrue(data));
        return qelNil;
    }
    if (action == "IsDouble")
        return qelMakeBoolean(isDouble());
    if (action == "SetDouble") {
        setBool("Double", qelIsTrue(data));
        return qelNil;
    }
    if (action == "GetMinimum")
        return qelValue(intOf("Minimum"));
    if (action == "SetMinimum") {
        setInt("Minimum", number());
        return qelNil;
    }
    if (action == "GetMaximum")
        return qelValue(intOf("Maximum"));
    if (action == "SetMaximum") {
        setInt("Maximum", number());
        return qelNil;
    }
    if (action == "GetIncrement")
        return qelValue(intOf("Increment"));
    if (action == "SetIncrement") {
        setInt("Increment", bounded(1));
        return qelNil;
    }
    if (action == "GetPos" || action == "GetLow")
        return qelValue(intOf("Low"));
    // SetPos is another name for SetLow and goes through the same clamping.
    if (action == "SetPos" || action == "SetLow") {
        setLow(number());
        return qelNil;
    }
    if (action == "GetHigh")
        return qelValue(intOf("High"));
    if (action == "SetHigh") {
        setHigh(number());
        return qelNil;
    }
    if (action == "GetRange")
        return qelValue(intOf("Range"));
    if (action == "SetRange") {
        setInt("Range", bounded(0));
        return qelNil;
    }
    return qelMediaControlObject::perform(action, data);
}

QEL_REGISTER_CLASS(Slider, qelFrameworkControlClasses(), 11);
