/*
 * A scroll bar control: an up arrow, a down arrow and a knob laid out inside the hot spot,
 * horizontally or vertically, with page areas between the knob and the arrows. init reads the
 * table properties, lays out the parts and places the knob from the value, which is kept within
 * Min..Max. A press runs a modal loop in track: the arrows and page areas repeat on a timer while
 * held, the knob follows drags, and every change is drawn at once and passed to the active
 * control. perform offers the same moves and range changes to scripts, and drawing is layered from
 * pictures or plain colours, with a bevelled debug mode.
 */
#include "framework/ui/Scroller.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Region.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/EventQueue.h"
#include "framework/ui/ListScrolling.h"
#include "framework/ui/UiRefresh.h"

#include <functional>
#include <string>

namespace {

constexpr int32_t debugGrey = 0xC0C0C0;
constexpr int32_t debugLight = 0xE0E0E0;
constexpr int32_t debugShadow = 0x808080;
constexpr int32_t scrollerDarkColour = 1;
// The period the framework timer runs at outside a held click.
constexpr int32_t restingTimerPeriod = 250;

bool isScrollerImage(const qelValue& value)
{
    // Only an image value that holds an object counts; a nil or empty image does not.
    return value.type() == QEL_IMAGE_TYPE && value.object();
}

void showImageClipped(const qelValue& image, const Scroller::Box& box)
{
    // The picture is clipped to the box, so one larger than its part does not spill onto its
    // neighbours.
    qelClipRect(box.x, box.y, box.w, box.h);
    qelShowImageAt(image, box.x, box.y, 0, 0, 0, 0);
    qelResetClip();
}

// The next event of a held click: a drag or a timer tick (true), or the release (false). The
// ticks never stop, so a quit (the window closing under the press) also ends the click, and is
// posted again for the main loop; so does an empty event, which comes only when no window layer
// can post anything.
bool nextRepeatEvent(qelEvent& event)
{
    qelGetEvent(event, QEL_DRAG_EVENT | QEL_MOUSE_UP_EVENT | QEL_TICK_EVENT | QEL_QUIT_EVENT, -1);
    if (event.type == QEL_QUIT_EVENT) {
        // The quit is put back so the main loop still sees it once the click ends.
        qelPostQuit();
        return false;
    }
    return event.type == QEL_DRAG_EVENT || event.type == QEL_TICK_EVENT;
}

} // namespace

Scroller::Scroller(const qelValue& data)
    : qelMediaControlObject(data)
{
}

Scroller::~Scroller() = default;

int32_t Scroller::intOf(const char* key, int32_t defaultValue)
{
    qelValue v = qelMediaControlObject::getProperty(key);
    // Only an int value counts; a missing property or one of another type gives the default.
    return v.type() == QEL_INT_TYPE ? v.payload() : defaultValue;
}

int32_t Scroller::boolOf(const char* key, int32_t defaultValue)
{
    qelValue v = qelMediaControlObject::getProperty(key);
    return v.type() == QEL_BOOLEAN_TYPE ? (v.payload() != 0) : defaultValue;
}

// b is the arrows' length along the track, k the knob's, and a shifts the knob across the track.
// Example: a vertical hot spot at 0,0, 16 wide and 100 high, with b = 10, gives the up arrow over
// y 0..10, the down arrow over 90..100, and the knob from y 10, k high, at x = a.
void Scroller::layOut(int32_t b, int32_t k, int32_t a)
{
    const Box& h = hotSpotBox;
    if (horizontal) {
        upRect = { h.x, h.y, b, h.h };
        downRect = { h.x + h.w - b, h.y, b, h.h };
        knobRect = { h.x + upRect.w, h.y + a, k, h.h };
    } else {
        upRect = { h.x, h.y, h.w, b };
        downRect = { h.x, h.y + h.h - b, h.w, b };
        knobRect = { h.x + a, h.y + upRect.h, h.w, k };
    }
}

// The order matters: layout needs the hot spot, the second layout needs the grown box because the
// down arrow sits at its far end, setValue clamps to the range so setRange comes first, and
// placeKnob needs both.
void Scroller::init()
{
    validate();
    qelValue spot = hotSpot();
    if (!spot.isNil())
        hotSpotBox = { qelLeft(spot), qelTop(spot), qelWidth(spot), qelHeight(spot) };
    int32_t b = intOf("ButtHeight", 10);
    int32_t k = intOf("KnobHeight", 10);
    horizontal = boolOf("Horizontal", 0);
    int32_t a = intOf("KnobAdjust", 0);
    layOut(b, k, a);
    knobOffset = intOf("KnobOffset", 0);
    // With ResizeToAccommodateImages, on unless set false, the box grows to fit the largest
    // picture and the parts are laid out again, moving the down arrow to the new end.
    if (boolOf("ResizeToAccommodateImages", 1)) {
        for (const char* key :
            { "Background Image", "KnobImage", "KnobHImage", "UpImage", "UpHImage", "DownImage", "DownHImage" })
            fitToImage(imageProperty(key));
        layOut(b, k, a);
    }
    setRange(intOf("Min", 0), intOf("Max", 0));
    setValue(intOf("Value", 0));
    placeKnob();
    pageInc = intOf("PageInc", 0);
    // Drawing is allowed again only once set-up is complete.
    dontDraw = 0;
}

void Scroller::validate()
{
    auto missing = [this](const char* key) { return !hasProperty(key); };
    if (missing("Hot Spot"))
        qelError("You must specify Hot Spot in the table file.");
    // ButtHeight may be left out only when both arrow pictures are given, and KnobHeight only when
    // the knob picture is.
    if (missing("ButtHeight") && (missing("UpImage") || missing("DownImage")))
        qelError("You must specify either ButtHeight or UpImage and DownImage in the table file.");
    if (missing("KnobHeight") && missing("KnobImage"))
        qelError("You must specify either KnobHeight or KnobImage in the table file.");
}

void Scroller::fitToImage(const qelValue& image)
{
    if (!isScrollerImage(image))
        return;
    // The box only grows, from its own corner; a smaller picture leaves it as it is.
    hotSpotBox.w = std::max(hotSpotBox.w, qelWidth(image));
    hotSpotBox.h = std::max(hotSpotBox.h, qelHeight(image));
}

qelValue Scroller::getProperty(const qelValue& key)
{
    // Value, Max and Min are answered from the live fields rather than the table, so scripts see
    // the state left by clicks.
    if (key == "Value")
        return qelValue(value);
    if (key == "Max")
        return qelValue(max);
    if (key == "Min")
        return qelValue(min);
    return qelMediaControlObject::getProperty(key);
}

int32_t Scroller::isEnabled()
{
    // Both the inherited enabling and hasRange must hold; track, step, page and draw all stop when
    // this fails.
    return qelMediaControlObject::isEnabled() && hasRange();
}

void Scroller::setValue(int32_t v)
{
    // Example: with Min 0 and Max 10, 15 becomes 10 and -3 becomes 0.
    value = std::min(std::max(v, min), max);
}

void Scroller::setRange(int32_t lo, int32_t hi)
{
    // An inverted range is ignored and the old bounds stay; equal bounds are accepted. So SetMin
    // above the current Max does nothing.
    if (hi < lo)
        return;
    min = lo;
    max = hi;
}

int32_t Scroller::travelStart() const
{
    // Example: a vertical box at y 0, 100 high, with 10-pixel arrows and KnobOffset 2, gives a
    // travel from 12 to 88.
    return startOf(hotSpotBox) + lengthOf(upRect) + knobOffset;
}

int32_t Scroller::travelEnd() const
{
    return startOf(hotSpotBox) + lengthOf(hotSpotBox) - lengthOf(downRect) - knobOffset;
}

void Scroller::moveKnobTo(int32_t p)
{
    // The knob's start is kept between travelStart and travelEnd less the knob's length,
    // subtracting in 64 bits so nothing wraps; with the numbers above and a 10-pixel knob, 12 to
    // 78.
    int32_t at = qelClampInt(p, travelStart(), qelClampInt(int64_t(travelEnd()) - lengthOf(knobRect), INT32_MIN, INT32_MAX));
    (horizontal ? knobRect.x : knobRect.y) = at;
}

int32_t Scroller::valueFromKnob() const
{
    // The free travel of the knob's start: 100 - 4 - 10 - 10 - 10 = 66 in that example.
    int64_t travel = int64_t(lengthOf(hotSpotBox)) - 2 * int64_t(knobOffset) - lengthOf(upRect) - lengthOf(downRect)
        - lengthOf(knobRect);
    // A knob with no room to move stands for the smallest value.
    if (travel <= 0)
        return min;
    int64_t offset = int64_t(startOf(knobRect)) - travelStart();
    // The knob's distance from the travel start is scaled from 0..travel onto Min..Max: with Min 0
    // and Max 100, a knob at 78 (offset 66) reads 100, and one at 45 (offset 33) about 50.
    return qelClampInt(int64_t(min) + qelScaleInt(int64_t(max) - min, offset, travel), INT32_MIN, INT32_MAX);
}

void Scroller::placeKnob()
{
    // The ends are placed exactly, so Min and Max always put the knob flush against the arrows.
    if (value == min) {
        moveKnobTo(travelStart());
        return;
    }
    if (value == max) {
        moveKnobTo(travelEnd());
        return;
    }
    // The first guess scales from the box without KnobOffset; the loop below corrects it against
    // valueFromKnob, the same reading a drag uses.
    double travel = double(lengthOf(hotSpotBox)) - lengthOf(upRect) - lengthOf(downRect) - lengthOf(knobRect) - 2;
    double scale = max == min ? 1.0 : travel / (double(max) - double(min));
    int32_t p = qelClampInt(int64_t(startOf(hotSpotBox)) + lengthOf(upRect) + int64_t((double(value) - min) * scale),
        INT32_MIN, INT32_MAX);
    // The estimate is corrected a pixel at a time until the knob reads back the value; five tries
    // are enough for any track a screen can hold, and bound the loop.
    for (int attempt = 0; attempt < 5; ++attempt) {
        moveKnobTo(p);
        int32_t v = valueFromKnob();
        if (v == value)
            break;
        p += v > value ? -1 : 1;
    }
}

void Scroller::step(int32_t direction)
{
    if (!isEnabled())
        return;
    // Direction 0 moves toward Min and presses the up arrow, 1 toward Max and presses the down
    // arrow; pressedPart makes draw show that arrow pressed until track or perform clears it. The
    // sum is taken in 64 bits so a value at an int limit does not wrap.
    if (direction == 0) {
        pressedPart = UpPart;
        setValue(int32_t(std::max<int64_t>(int64_t(value) - 1, INT32_MIN)));
    } else if (direction == 1) {
        pressedPart = DownPart;
        setValue(int32_t(std::min<int64_t>(int64_t(value) + 1, INT32_MAX)));
    } else {
        // An unknown direction only warns; the knob is still placed and drawn.
        warn("Unknown scroll direction");
    }
    placeKnob();
    draw();
}

void Scroller::page(int32_t direction)
{
    if (!isEnabled())
        return;
    // A page moves by PageInc and stops at Min or Max, so with PageInc 0 a page changes nothing.
    // Example: value 95, PageInc 10 and Max 100 give 100.
    if (direction == 0)
        value = qelClampInt(std::max<int64_t>(int64_t(value) - pageInc, min), INT32_MIN, INT32_MAX);
    else if (direction == 1)
        value = qelClampInt(std::min<int64_t>(int64_t(value) + pageInc, max), INT32_MIN, INT32_MAX);
    else
        warn("Unkown page direction");
    placeKnob();
    draw();
}

Scroller::Box Scroller::pageUpArea() const
{
    const Box& k = knobRect;
    int32_t s = travelStart();
    // From the travel start to the knob's start, across the knob's breadth; empty once the knob
    // sits at the start.
    return horizontal ? Box { s, k.y, k.x - s, k.h } : Box { k.x, s, k.w, k.y - s };
}

Scroller::Box Scroller::pageDownArea() const
{
    const Box& k = knobRect;
    const Box& h = hotSpotBox;
    if (horizontal) {
        // From past the knob and its offset up to the down arrow.
        int32_t from = k.x + k.w + knobOffset;
        return { from, k.y, h.x + h.w - downRect.w - from, k.h };
    }
    int32_t from = k.y + k.h + knobOffset;
    return { k.x, from, k.w, h.y + h.h - downRect.h - from };
}

bool Scroller::inPageUpArea(int32_t x, int32_t y) const
{
    return pageUpArea().contains(x, y);
}

bool Scroller::inPageDownArea(int32_t x, int32_t y) const
{
    return pageDownArea().contains(x, y);
}

void Scroller::drawNow()
{
    // The window is updated at once, so the change shows while a press is still held.
    draw();
    qelUiUpdateWindow();
}

int32_t Scroller::track(int32_t x, int32_t y, int32_t, int32_t)
{
    int32_t doKnob = boolOf("DoKnob", 1);
    if (!isEnabled() || !hasRange())
        return 0;
    // The arrows come first, then the knob, then the page areas; DoKnob off removes the knob and
    // its page areas, DisablePageUpDown only the page areas.
    bool taken = true;
    if (upRect.contains(x, y))
        repeatStep(0, x, y);
    else if (downRect.contains(x, y))
        repeatStep(1, x, y);
    else if (knobRect.contains(x, y) && doKnob)
        dragKnob(horizontal ? x : y);
    else if (!boolOf("DisablePageUpDown", 0) && doKnob && inPageUpArea(x, y))
        repeatPage(0, x, y);
    else if (!boolOf("DisablePageUpDown", 0) && doKnob && inPageDownArea(x, y))
        repeatPage(1, x, y);
    else
        taken = false;
    // After the press the pressed part is cleared and drawn raised again.
    if (pressedPart != NoPart) {
        pressedPart = NoPart;
        drawNow();
    }
    return taken ? 1 : 0;
}

void Scroller::repeatWhileHeld(
    const std::function<void(int32_t x, int32_t y)>& dragged, const std::function<bool()>& repeat)
{
    // The first repeat waits InitialRepeat, default 250; after the first tick the timer restarts
    // at RepeatRate, default 50, for every later one.
    bool firstTick = true;
    qelStartTimer(intOf("InitialRepeat", 250));
    while (true) {
        qelEvent event;
        if (!nextRepeatEvent(event))
            break;
        // A drag only reports the pointer's place; repeats happen on ticks alone.
        if (event.type == QEL_DRAG_EVENT) {
            qelLocalizeEvent(event);
            dragged(event.x, event.y);
            continue;
        }
        if (firstTick) {
            firstTick = false;
            qelStopTimer();
            qelStartTimer(intOf("RepeatRate", 50));
        }
        // Each repeat that moved something is shown and passed to the active control at once.
        if (repeat()) {
            qelUiUpdateWindow();
            qelHandleActiveControl();
        }
        // The active form's own timer work goes on during the click.
        if (qelEnvironment* environment = qelCurrentEnv())
            environment->onTick();
    }
}

void Scroller::repeatStep(int32_t direction, int32_t x, int32_t y)
{
    step(direction);
    qelUiUpdateWindow();
    // With DisableScrollRepeat a press gives a single step.
    if (boolOf("DisableScrollRepeat", 0))
        return;
    const Box& button = direction == 0 ? upRect : downRect;
    // inside is shared by both callbacks: the drag callback keeps it current, and the tick
    // callback steps only while it holds.
    bool inside = button.contains(x, y);
    repeatWhileHeld(
        [&](int32_t px, int32_t py) {
            // The held arrow looks pressed only while the pointer is on it.
            bool now = button.contains(px, py);
            if (now != inside) {
                pressedPart = now ? (direction == 0 ? UpPart : DownPart) : NoPart;
                drawNow();
            }
            inside = now;
        },
        [&] {
            if (inside)
                step(direction);
            return inside;
        });
    qelStopTimer();
    // After the click the framework timer goes back to its resting period.
    qelStartTimer(restingTimerPeriod);
}

void Scroller::repeatPage(int32_t direction, int32_t x, int32_t y)
{
    page(direction);
    qelUiUpdateWindow();
    if (!boolOf("DisablePageRepeat", 0)) {
        repeatWhileHeld(
            [&](int32_t px, int32_t py) {
                // The page repeat only keeps the pointer's latest place; the tick callback tests
                // it against the page area.
                x = px;
                y = py;
            },
            [&] {
                // The page areas follow the knob: the repeat stops once the knob reaches the pointer.
                bool more = direction == 0 ? inPageUpArea(x, y) : inPageDownArea(x, y);
                if (more)
                    page(direction);
                return more;
            });
    }
    qelStopTimer();
    qelStartTimer(restingTimerPeriod);
}

void Scroller::dragKnob(int32_t coordinate)
{
    // grab is where the pointer sits within the knob, so the drag keeps that point under the
    // pointer instead of jumping the knob's start to it.
    int32_t grab = coordinate - startOf(knobRect);
    // Moving the knob to its own start brings it inside the travel before the drag begins.
    moveKnobTo(startOf(knobRect));
    pressedPart = KnobPart;
    drawNow();
    qelFollowDrags([&](int32_t x, int32_t y) {
        moveKnobTo(qelClampInt(int64_t(horizontal ? x : y) - grab, INT32_MIN, INT32_MAX));
        drawNow();
        // The value follows the knob's place; the knob is not snapped back to the value's position
        // during the drag.
        setValue(valueFromKnob());
        qelHandleActiveControl();
    });
}

qelValue Scroller::perform(const qelValue& action, const qelValue& data)
{
    // Non-int data reads as 0, but the Set actions refuse it.
    bool isInt = data.type() == QEL_INT_TYPE;
    int32_t n = isInt ? data.payload() : 0;
    // Every move action ends here: the pressed look is cleared, the scroller drawn, and true
    // returned.
    auto redraw = [this] {
        pressedPart = NoPart;
        draw();
        return qelTrue;
    };
    if (action == "SetMin" || action == "SetMax" || action == "SetPageInc" || action == "SetValue") {
        if (!isInt)
            return qelFalse;
        // SetMin and SetMax go through setRange, so a bound that would invert the range is
        // ignored.
        if (action == "SetMin")
            setRange(n, max);
        else if (action == "SetMax")
            setRange(min, n);
        else if (action == "SetPageInc")
            pageInc = n;
        else {
            setValue(n);
            placeKnob();
            draw();
        }
        return redraw();
    }
    if (action == "ScrollUp" || action == "ScrollDown") {
        step(action == "ScrollUp" ? 0 : 1);
        return redraw();
    }
    if (action == "PageUp" || action == "PageDown") {
        page(action == "PageUp" ? 0 : 1);
        return redraw();
    }
    if (action == "Home" || action == "End") {
        setValue(action == "Home" ? min : max);
        placeKnob();
        draw();
        return redraw();
    }
    // DontDraw true stops all drawing until it is set false or init runs again.
    if (action == "DontDraw") {
        dontDraw = qelIsTrue(data) ? 1 : 0;
        return qelFalse;
    }
    return qelMediaControlObject::perform(action, data);
}

void Scroller::draw()
{
    // Layers go from back to front: background, inside, arrows, knob, border.
    if (!isEnabled() || dontDraw)
        return;
    drawBackground();
    drawInside();
    drawUpButton(pressedPart == UpPart);
    drawDownButton(pressedPart == DownPart);
    if (boolOf("DoKnob", 1))
        drawKnob(pressedPart == KnobPart);
    drawBorder();
}

void Scroller::drawBackground()
{
    const Box& h = hotSpotBox;
    bool fill = boolOf("FillInside", 0);
    // With a Background Image it is shown over the whole box; without one and without FillInside,
    // the first draw grabs the screen there and stores it as Background Image, so later draws show
    // it back and erase the old knob.
    if (hasProperty("Background Image")) {
        qelValue image = imageProperty("Background Image");
        if (!image.isNil())
            qelShowImageAt(image, h.x, h.y, h.w, h.h, 0, 0);
    } else if (!fill) {
        // The screen under the whole laid-out area (grown to the images, not only the given hot
        // spot), so that every later draw restores all of it.
        setProperty("Background Image", qelGrabWindowImage(h.x, h.y, h.w, h.h));
    }
    if (fill)
        qelRectangle(h.x, h.y, h.w, h.h, intOf("FillColor", 0xFFFFFF));
}

Scroller::Box Scroller::insideArea()
{
    qelValue given = regionProperty("InsideRect");
    // An InsideRect property wins; otherwise the inside is the span between the arrows, inset by
    // KnobOffset on every side.
    if (!given.isNil())
        return { qelLeft(given), qelTop(given), qelWidth(given), qelHeight(given) };
    const Box& h = hotSpotBox;
    int32_t o = knobOffset;
    if (horizontal)
        return { h.x + upRect.w + o, h.y + o, h.w - 2 * o - upRect.w - downRect.w, h.h - 2 * o };
    return { h.x + o, h.y + upRect.h + o, h.w - 2 * o, h.h - 2 * o - upRect.h - downRect.h };
}

void Scroller::drawInside()
{
    Box area = insideArea();
    qelValue image = imageProperty("InsideImage");
    // DebugDraw wins over the picture, and the InsideColor fill is drawn only under DrawBorder.
    if (boolOf("DebugDraw", 0))
        paintRect(area, debugGrey);
    else if (!image.isNil())
        showImageClipped(image, area);
    else if (boolOf("DrawBorder", 0))
        paintRect(area, intOf("InsideColor", 0xFFFFFF));
}

void Scroller::drawButton(const Box& box, const char* normalKey, const char* pressedKey, int32_t pressed, bool up)
{
    qelValue normal = imageProperty(normalKey);
    qelValue pressedImage = imageProperty(pressedKey);
    // The pressed picture is used only while pressed and present, else the normal one; with
    // neither picture, DrawButtons frames the arrow in ButtonColor.
    if (!normal.isNil() || (pressed && !pressedImage.isNil()))
        showImageClipped(pressed && !pressedImage.isNil() ? pressedImage : normal, box);
    else if (boolOf("DrawButtons", 0))
        qelFrameRegion(qelRectValue(box.x, box.y, box.w, box.h), intOf("ButtonColor", scrollerDarkColour));
    // Debug arrow 1 points up for the up arrow and 2 down for the down arrow, whatever the
    // orientation.
    if (boolOf("DebugDraw", 0))
        debugBox(box, up ? 1 : 2);
}

void Scroller::drawUpButton(int32_t pressed)
{
    drawButton(upRect, "UpImage", "UpHImage", pressed, true);
}

void Scroller::drawDownButton(int32_t pressed)
{
    drawButton(downRect, "DownImage", "DownHImage", pressed, false);
}

void Scroller::drawKnob(int32_t pressed)
{
    qelValue normal = imageProperty("KnobImage");
    if (!normal.isNil()) {
        qelValue pressedImage = imageProperty("KnobHImage");
        // KnobHImage shows only while the knob is dragged, since only dragKnob sets KnobPart.
        showImageClipped(pressed && !pressedImage.isNil() ? pressedImage : normal, knobRect);
    } else if (boolOf("DrawKnob", 0)) {
        paintRect(knobRect, intOf("KnobColor", scrollerDarkColour));
    }
    if (boolOf("DebugDraw", 0))
        debugBox(knobRect, 0);
}

void Scroller::drawBorder()
{
    if (boolOf("DrawBorder", 0))
        qelFrameRegion(qelRectValue(hotSpotBox.x, hotSpotBox.y, hotSpotBox.w, hotSpotBox.h),
            intOf("BorderColor", scrollerDarkColour));
}

void Scroller::paintRect(const Box& box, int32_t colour)
{
    // Empty or negative boxes, such as an inside area when the arrows fill the hot spot, draw
    // nothing.
    if (box.w <= 0 || box.h <= 0)
        return;
    qelRectangle(box.x, box.y, box.w, box.h, colour);
}

void Scroller::debugBox(const Box& b, int arrow)
{
    // A raised bevel: light along the top and left inner edge, dark on the right and bottom,
    // shadow just inside them.
    int32_t r = b.x + b.w - 1;
    int32_t bottom = b.y + b.h - 1;
    qelRectangle(b.x, b.y, b.w, b.h, debugGrey);
    int32_t previous = qelSetColor(debugLight);
    qelDrawLine(b.x + 1, bottom, b.x + 1, b.y + 1);
    qelDrawLine(b.x + 1, b.y + 1, r - 1, b.y + 1);
    qelSetColor(scrollerDarkColour);
    qelDrawLine(r, b.y, r, bottom + 1);
    qelDrawLine(b.x, bottom, r, bottom);
    qelSetColor(debugShadow);
    qelDrawLine(r - 1, b.y + 1, r - 1, bottom);
    qelDrawLine(b.x + 1, bottom - 1, r - 1, bottom - 1);
    qelSetColor(scrollerDarkColour);
    if (arrow == 1) {
        // Rows 1, 3, 5 ... pixels wide, each one further left, while narrower than half the box.
        int32_t x = b.x + b.h / 2 - 1;
        int32_t y = b.y + b.h / 4 + 1;
        // Example: a box 16 wide gives rows 1, 3, 5 and 7 pixels wide, an upward triangle.
        for (int32_t width = 1; width < b.w / 2; width += 2, --x, ++y)
            qelDrawLine(x, y, x + width, y);
    } else if (arrow == 2) {
        int32_t x = b.x + b.h / 4;
        int32_t y = b.y + b.h / 4 + 1;
        // Rows shrink from 2 * (w / 4) - 1 by two, each one pixel right and lower: for 16 wide, 7,
        // 5, 3, 1, a downward triangle.
        for (int32_t width = 2 * (b.w / 4) - 1; width > 0; width -= 2, ++x, ++y)
            qelDrawLine(x, y, x + width, y);
    }
    // The drawing colour in force before is put back.
    qelSetColor(previous);
}

QEL_REGISTER_CLASS(Scroller, qelFrameworkControlClasses(), 12);
