/*
 * A check box drawn from pictures. setup reads the selected and deselected pictures, their shared
 * mask, the hot spot and the label settings once, then marks setUp. draw runs setup if needed,
 * grabs the screen under the box on first use, shows the box for the current state, then draws the
 * label: either a text bitmap or the "Text" property in a font. A click plays "Sound", shows the
 * opposite state at once and follows the press; selected flips only when the press is released
 * inside the hot spot.
 */
#include "framework/ui/CheckBox.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Font.h"
#include "framework/display/Image.h"
#include "framework/display/WindowObject.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"

namespace {

// A missing picture counts as zero, so the layout sums below still work when an image property is
// absent.
int32_t widthOf(const qelValue& image)
{
    return image.isNil() ? 0 : qelWidth(image);
}

int32_t heightOf(const qelValue& image)
{
    return image.isNil() ? 0 : qelHeight(image);
}

} // namespace

CheckBox::CheckBox(const qelValue& data)
    : qelMediaControlObject(data)
{
}

CheckBox::~CheckBox() = default;

qelValue CheckBox::perform(const qelValue& action, const qelValue& data)
{
    if (action == "IsSelected")
        return qelMakeBoolean(selected);
    if (action == "Select") {
        // Passing setUp as the redraw flag means a Select before the first draw only stores the
        // state; the first draw then shows it.
        setSelected(qelIsTrue(data), setUp);
        return qelNil;
    }
    if (action == "SelectDontDraw") {
        setSelected(qelIsTrue(data), 0);
        return qelNil;
    }
    return qelControlObject::perform(action, data);
}

void CheckBox::setSelected(int32_t flag, int32_t redraw)
{
    // Any non-zero flag becomes 1, so track's !selected and boxLook's choice only ever see 0 or 1.
    selected = flag ? 1 : 0;
    if (redraw)
        draw();
}

void CheckBox::setup()
{
    selectedImage = imageProperty("SelectedImage");
    deselectedImage = imageProperty("DeselectedImage");
    qelValue mask = imageProperty("Mask");
    if (!mask.isNil()) {
        if (!selectedImage.isNil())
            qelSetImageMask(selectedImage, mask);
        if (!deselectedImage.isNil())
            qelSetImageMask(deselectedImage, mask);
    }
    // The hot spot sets the label's area and is also the area followPress watches during a click.
    spot = hotSpot();
    int32_t left = spot.isNil() ? 0 : qelLeft(spot);
    int32_t top = spot.isNil() ? 0 : qelTop(spot);
    boxX = left;
    boxY = top;
    boxWidth = spot.isNil() ? 0 : qelWidth(spot);
    boxHeight = spot.isNil() ? 0 : qelHeight(spot);
    // Without a selected picture the box takes no room: the label starts 5 pixels in.
    int32_t selectedWidth = widthOf(selectedImage);
    // Example: a hot spot at left 10, 100 wide, with a 16-pixel selected picture, gives labelX 31
    // and labelWidth 79.
    labelX = left + selectedWidth + 5;
    labelWidth = boxWidth - selectedWidth - 5;
    if (hasProperty("TextBitmap")) {
        textBitmap = qelLoadImageResource(getProperty("TextBitmap"));
        if (textBitmap.type() != QEL_IMAGE_TYPE || !textBitmap.object())
            textBitmap = qelNil;
        // The bitmap is centred on the selected picture's height and moved 2 pixels down. For a
        // 16-high picture and a 10-high bitmap, labelY is top + 5.
        labelY = top + (heightOf(selectedImage) - heightOf(textBitmap)) / 2 + 2;
        labelHeight = heightOf(textBitmap);
    } else {
        labelY = top;
        labelHeight = boxHeight;
        qelValue align = getProperty("Align");
        // "Center" gives 1, "Right" gives 2, and any other value, including none, gives 0.
        alignment = align == "Center" ? 1 : align == "Right" ? 2 : 0;
        fontStyle = getBool("Bold", 0) ? 2 : 0;
        font = hasProperty("Font") ? getProperty("Font") : qelFontValue("Arial", 8, fontStyle);
        backgroundColor = getInt("BackgroundColor", -1);
        foregroundColor = getInt("ForegroundColor", 1);
    }
    // These move only the box. The label keeps the position worked out from the hot spot.
    if (hasProperty("SelectedX"))
        boxX = getInt("SelectedX", 0);
    if (hasProperty("SelectedY"))
        boxY = getInt("SelectedY", 0);
    setUp = 1;
}

// A state with no picture shows the saved screen, so that state looks like empty background.
qelValue CheckBox::boxLook(int32_t state)
{
    qelValue image = state ? selectedImage : deselectedImage;
    return image.isNil() ? savedBox : image;
}

void CheckBox::showBox(const qelValue& look)
{
    qelWindowObject* port = qelMainPort();
    // Nothing is drawn without a main port or a look.
    if (!port || look.isNil())
        return;
    // The screen goes back first, so that a masked box never shows the other state through it.
    if (!savedBox.isNil() && look.object() != savedBox.object())
        port->drawImage(savedBox, boxX, boxY, 0, 0, 0, 0);
    port->drawImage(look, boxX, boxY, 0, 0, 0, 0);
}

void CheckBox::draw()
{
    if (!isVisible())
        return;
    if (!setUp)
        setup();
    // The grab happens once, before the box is ever painted there. It is sized by the selected
    // picture, so boxWidth and boxHeight are replaced with that size (0 by 0 when there is no
    // picture).
    if (savedBox.isNil()) {
        boxWidth = widthOf(selectedImage);
        boxHeight = heightOf(selectedImage);
        if (qelWindowObject* port = qelMainPort())
            savedBox = port->grabImage(boxX, boxY, boxWidth, boxHeight);
    }
    // A disabled check box shows no box, only the screen that was under it.
    showBox(isEnabled() ? boxLook(selected) : savedBox);
    drawLabel();
}

void CheckBox::drawLabel()
{
    if (!textBitmap.isNil()) {
        if (qelWindowObject* port = qelMainPort())
            port->drawImage(textBitmap, labelX, labelY, 0, 0, 0, 0);
        return;
    }
    qelValue text = getProperty("Text");
    if (!text.isString())
        return;
    qelValue previousFont = qelSetFont(font);
    int32_t previousBack = qelSetBackColor(backgroundColor);
    int32_t previousColor = qelSetColor(foregroundColor);
    qelDrawTextInRect(text, labelX, labelY, labelWidth, labelHeight, alignment, 1);
    qelSetColor(previousColor);
    qelSetBackColor(previousBack);
    qelSetFont(previousFont);
}

int32_t CheckBox::track(int32_t, int32_t, int32_t, int32_t)
{
    if (hasProperty("Sound"))
        playClickSound(getProperty("Sound"), 0);
    if (!setUp)
        setup();
    // Both looks are worked out before the press and kept in fields so pressMoved can switch
    // between them while the pointer moves.
    m_currentLook = boxLook(selected);
    m_otherLook = boxLook(!selected);
    // The opposite state shows straight away as feedback for the press.
    showBox(m_otherLook);
    trackStart();
    PressEnd end = followPress(spot);
    int32_t result = 0;
    // Released inside: the state flips and the look already shown is kept. Released outside: the
    // current look comes back.
    if (end.releasedInside) {
        selected = !selected;
        result = 1;
        showBox(m_otherLook);
    } else {
        showBox(m_currentLook);
    }
    // Cleared so the looks are not held after the press ends.
    m_currentLook = qelNil;
    m_otherLook = qelNil;
    trackEnd();
    return result;
}

int32_t CheckBox::pressMoved(int32_t inside, int32_t)
{
    showBox(inside ? m_otherLook : m_currentLook);
    return 1;
}

QEL_REGISTER_CLASS(CheckBox, qelFrameworkControlClasses(), 3);
