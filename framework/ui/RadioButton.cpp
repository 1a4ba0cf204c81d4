/*
 * A radio button drawn from pictures: its selected, disabled and deselected looks come from image
 * properties and are shown at one corner, by default the hot spot's top left. The Selected and
 * Disabled properties hold the state, and draw reads them back each time, so setSelected and
 * perform change them and then redraw. A press shows the selected look at once; track follows it,
 * and a release inside selects the button and sends its Name to the RadioGroup property as
 * "Notify", which sends Select to every member. A selected button answers no hits, so only
 * unselected ones can be pressed.
 */
#include "framework/ui/RadioButton.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Image.h"
#include "framework/display/Region.h"
#include "framework/display/WindowObject.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/Perform.h"

#include <algorithm>

RadioButton::RadioButton(const qelValue& data)
    : qelMediaControlObject(data)
{
}

RadioButton::~RadioButton() = default;

qelValue RadioButton::perform(const qelValue& action, const qelValue& data)
{
    if (action == "IsSelected")
        return qelMakeBoolean(selected);
    if (action == "Select") {
        setSelected(qelIsTrue(data));
        return qelNil;
    }
    if (action == "Disable") {
        // An unselected button takes the Disabled value as given; a selected one takes only a true
        // value, and then loses its selection; disabling with false on a selected button changes
        // nothing.
        if (!selected) {
            setProperty("Disabled", data);
            draw();
        } else if (qelIsTrue(data)) {
            setProperty("Disabled", data);
            setBool("Selected", 0);
            draw();
        }
        return qelNil;
    }
    return qelControlObject::perform(action, data);
}

void RadioButton::setSelected(int32_t flag)
{
    int32_t old = selected;
    selected = flag ? 1 : 0;
    setBool("Selected", selected);
    // A change of selection also sets Disabled to the new state: selecting marks the button
    // disabled, deselecting clears it, and a repeated Select with the same value leaves Disabled
    // alone.
    if (selected != old)
        setBool("Disabled", selected);
    // Before the first draw has set up the looks there is nothing to redraw; the state still waits
    // in the properties for that draw.
    if (drawn)
        draw();
}

int32_t RadioButton::hitTest(int32_t x, int32_t y)
{
    // A selected button, or one whose hot spot draw has not yet cached, is never hit.
    if (selected || cachedSpot.isNil())
        return 0;
    return qelContainsPoint(cachedSpot, x, y);
}

void RadioButton::draw()
{
    if (!isVisible())
        return;
    // The state is read back from the properties, so values stored through setBool elsewhere show
    // on the next draw.
    selected = getBool("Selected", 0);
    int32_t disabled = getBool("Disabled", 0);
    selectedImage = imageProperty("SelectedImage");
    disabledImage = imageProperty("DisabledImage");
    mask = imageProperty("Mask");
    // The layout is worked out once: cachedSpot stays set afterwards, so later changes to the hot
    // spot or to SelectedX and SelectedY are not picked up.
    if (!properties.isNil() && cachedSpot.isNil()) {
        cachedSpot = hotSpot();
        spotLeft = cachedSpot.isNil() ? 0 : qelLeft(cachedSpot);
        spotTop = cachedSpot.isNil() ? 0 : qelTop(cachedSpot);
        // Looks are placed at SelectedX and SelectedY, falling back to the hot spot's corner, or
        // to 0,0 without one.
        imageX = getInt("SelectedX", spotLeft);
        imageY = getInt("SelectedY", spotTop);
        if (!selectedImage.isNil()) {
            if (hasProperty("DeselectedImage")) {
                deselectedImage = imageProperty("DeselectedImage");
            } else if (deselectedImage.isNil()) {
                // Every look is drawn at the image corner, so the screen that stands for the
                // deselected look is taken there, as large as the largest look.
                int32_t w = qelWidth(selectedImage);
                int32_t h = qelHeight(selectedImage);
                // Example: a 20x20 selected look and a 24x18 disabled one give a 24x20 grab.
                if (!disabledImage.isNil()) {
                    w = std::max(w, qelWidth(disabledImage));
                    h = std::max(h, qelHeight(disabledImage));
                }
                if (qelWindowObject* port = qelMainPort())
                    deselectedImage = port->grabImage(imageX, imageY, w, h);
            }
            if (!mask.isNil())
                qelSetImageMask(selectedImage, mask);
        }
        // drawn is set only here, so setSelected redraws only after this set-up has run once.
        drawn = 1;
    }
    qelValue look;
    // The selected look wins while the button is selected; otherwise the deselected look stands.
    if (selected && !selectedImage.isNil())
        look = selectedImage;
    else if (disabled && !deselectedImage.isNil())
        look = disabledImage;
    else
        look = deselectedImage;
    if (look.isNil())
        return;
    qelWindowObject* port = qelMainPort();
    if (!port)
        return;
    // What the previous show returned is drawn back at the corner first; the new look is then
    // shown and its result kept for the next draw.
    if (!savedLook.isNil())
        port->drawImage(savedLook, imageX, imageY, 0, 0, 0, 0);
    savedLook = qelShowImageArea(look, imageX, imageY, qelWidth(look), qelHeight(look));
}

void RadioButton::showStraight(const qelValue& look)
{
    // Draws a look straight to the main port and keeps nothing, for the press feedback that the
    // final setSelected redraw settles.
    if (look.isNil())
        return;
    if (qelWindowObject* port = qelMainPort())
        port->drawImage(look, imageX, imageY, 0, 0, 0, 0);
}

int32_t RadioButton::track(int32_t, int32_t, int32_t, int32_t)
{
    if (!isEnabled())
        return 0;
    // The click sound plays before any look changes.
    if (hasProperty("Sound"))
        playClickSound(getProperty("Sound"), 0);
    // An unselected button shows the selected look at once; a selected one keeps its look through
    // the press.
    if (!selected)
        showStraight(selectedImage);
    trackStart();
    PressEnd end = followPress(cachedSpot);
    if (!selected) {
        // A release inside selects the button; a release outside puts the deselected look back.
        if (end.releasedInside) {
            selected = 1;
            showStraight(selectedImage);
        } else {
            showStraight(deselectedImage);
        }
    }
    trackEnd();
    if (selected && hasProperty("RadioGroup")) {
        // The group may drop its members while it answers: this button lives through the call.
        qelValue self = qelControlValue(this);
        qelPerform(getProperty("RadioGroup"), "Notify", getProperty("Name"));
    }
    // The final state is stored and redrawn after the group has answered.
    setSelected(selected);
    return selected;
}

int32_t RadioButton::pressMoved(int32_t inside, int32_t)
{
    // While the press is held the look follows the pointer in and out of the spot; a selected
    // button ignores moves and answers 0.
    if (selected)
        return 0;
    showStraight(inside ? selectedImage : deselectedImage);
    return 1;
}

QEL_REGISTER_CLASS(RadioButton, qelFrameworkControlClasses(), 4);
