/*
 * A form keeps two tables: its own property table, which writes go to, layered over a resource
 * table loaded on open, from whose "Control List" its controls are built. Mouse, key and wheel
 * input is routed to those controls. open loads the resources, which creates and initializes the
 * controls and picks the auto-activated focus. It then sizes the form from its background or the
 * media, sets the port origin, draws the controls and activates. close deactivates and, unless
 * "Retain Resources" is true, drops the table and the controls. Event points arrive in window
 * coordinates and are made form-local by subtracting originX and originY before controls see them.
 * activeControl holds the focus, rolloverControl and rolloverState the hover, and tracking pins
 * mouse input to the focused control.
 */
#include "framework/ui/FormObject.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Image.h"
#include "framework/display/WindowObject.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/ValuePrinter.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/UiRefresh.h"

#include <algorithm>

namespace {

// Only a general list counts; nil or any other list kind counts as 0, so the loops over controls
// do nothing.
int32_t listCount(const qelValue& list)
{
    qelListObject* object = qelListObjectOf(list);
    return object && object->kind() == QEL_GENERAL_LIST ? object->count : 0;
}

// Element n of a general list, resolved (the caller keeps n inside the list).
qelValue resolvedElement(const qelValue& list, int32_t n)
{
    return qelResolve(qelListObjectOf(list)->elementAt(n));
}

// Only the boolean type counts: a nonzero integer or a string under "Auto Activate" does not,
// unlike the qelIsTrue test used for other flags.
bool isBooleanTrue(const qelValue& value)
{
    return value.type() == QEL_BOOLEAN_TYPE && value.payload() != 0;
}

} // namespace

qelFormObject* qelFormOf(const qelValue& value)
{
    if (value.type() != QEL_FORM_TYPE || !value.object())
        return nullptr;
    return dynamic_cast<qelFormObject*>(value.object());
}

qelValue qelFormValue(qelFormObject* form)
{
    return qelMakeObjectValue(QEL_FORM_TYPE, form);
}

qelControlObject* qelFormObject::controlObject(const qelValue& value)
{
    return qelControlOf(qelResolve(value));
}

qelFormObject::qelFormObject(const qelValue& data)
    : properties(data)
{
}

qelFormObject::~qelFormObject() = default;

// The property table prints as a table. The first seven characters of that text are dropped and
// "(form " is put in their place, so the form prints with the table's contents.
qelValue qelFormObject::printString(int32_t, int32_t quoted) const
{
    qelValue text = qelPrintValue(properties, quoted);
    int32_t length = qelCount(text);
    return qelValue("(form ") + qelMid(text, 7, length > 7 ? length - 7 : 0);
}

qelNamedObject* qelFormObject::newInstance(const qelValue& data)
{
    return new qelFormObject(data);
}

// A key counts as present when either the own table or the loaded resource table has it.
int32_t qelFormObject::hasProperty(const qelValue& key)
{
    qelTableObject* own = qelTableOf(properties);
    qelTableObject* loaded = qelTableOf(resources);
    return (own && own->find(key) >= 0) || (loaded && loaded->find(key) >= 0);
}

// Own properties come first, so a key written with setProperty hides the resource of the same
// name. With neither table present the answer is nil.
qelValue qelFormObject::getProperty(const qelValue& key)
{
    if (qelTableObject* own = qelTableOf(properties)) {
        if (own->find(key) >= 0)
            return own->get(key);
    }
    if (qelTableObject* loaded = qelTableOf(resources))
        return loaded->get(key);
    return qelNil;
}

// Writes go only to the own table, which is made on the first write, never to the resource table;
// after this, getProperty answers the new value over any resource.
void qelFormObject::setProperty(const qelValue& key, const qelValue& value)
{
    if (!qelTableOf(properties))
        properties = qelTable(4, 100, 75);
    qelTableOf(properties)->put(key, value);
}

void qelFormObject::removeProperty(const qelValue& key)
{
    if (qelTableObject* own = qelTableOf(properties))
        own->remove(key);
}

qelValue qelFormObject::propertyAt(int32_t slot)
{
    qelTableObject* own = qelTableOf(properties);
    return own ? own->valueAt(slot) : qelNil;
}

qelValue qelFormObject::perform(const qelValue& action, const qelValue&)
{
    if (action == "Draw")
        draw();
    else if (action == "DrawControls")
        drawControls();
    return qelNil;
}

// Loads only once: while resources is set it is answered unchanged, and the controls are not
// rebuilt. "Resource Table" may hold a table or a resource name to load. If neither gives a table,
// "LoadedResourceTable" is removed, nil is answered and no controls are made.
qelValue qelFormObject::loadResourceTable()
{
    if (!resources.isNil())
        return resources;
    qelTableObject* own = qelTableOf(properties);
    qelValue table = own ? own->get("Resource Table") : qelNil;
    if (table.type() != QEL_TABLE_TYPE)
        table = qelLoadResource(table);
    if (table.type() != QEL_TABLE_TYPE) {
        removeProperty("LoadedResourceTable");
        return qelNil;
    }
    resources = table;
    setProperty("LoadedResourceTable", table);
    createControls();
    return resources;
}

// Drops the resource table and everything built from it: the controls, the focus, the rollover
// control and its state. A later loadResourceTable builds them again.
void qelFormObject::releaseResourceTable()
{
    resources = qelNil;
    removeProperty("LoadedResourceTable");
    controls = qelNil;
    activeControl = qelNil;
    rolloverControl = qelNil;
    rolloverState = qelNil;
}

void qelFormObject::setResourceProperty(const qelValue& key, const qelValue& value)
{
    // The resource table is the form's own once loaded; before that there is none to write.
    if (qelTableObject* loaded = qelTableOf(resources))
        loaded->put(key, value);
}

qelValue qelFormObject::backgroundImage()
{
    // A name stored under "Background Image" (the usual content) is followed to its picture. The
    // name is read again each time: screens change it between their states.
    qelValue named = qelLoadResource("Background Image");
    // An image value or any non-string, such as nil, goes straight to qelLoadImageResource and is
    // not cached.
    if (named.type() == QEL_IMAGE_TYPE || !named.isString())
        return qelLoadImageResource(named);
    // A name is cached and reloaded only when the cache holds no image or the name changed, so
    // redrawing the same state does not load the picture again.
    if (shownBackground.type() != QEL_IMAGE_TYPE || !(named == shownBackgroundName)) {
        shownBackground = loadBackground(named);
        shownBackgroundName = named;
    }
    return shownBackground;
}

qelValue qelFormObject::loadBackground(const qelValue& name)
{
    return qelLoadImageResource(name);
}

// The background is drawn first and the controls over it; with a nil background or no main port,
// only the controls are drawn.
void qelFormObject::draw()
{
    qelValue background = backgroundImage();
    if (!background.isNil()) {
        if (qelWindowObject* port = qelMainPort())
            port->drawImage(background, 0, 0, 0, 0, 0, 0);
    }
    drawControls();
}

// With no "Control List" it returns before clearing activeControl. Each control is initialized in
// list order, and the last one that can activate and has "Auto Activate" set to true gets the
// focus: of two such controls, the second wins.
void qelFormObject::createControls()
{
    controls = qelLoadResource("Control List");
    if (controls.isNil())
        return;
    activeControl = qelNil;
    qelValue list = controls;
    for (int32_t i = 0, n = listCount(list); i < n; ++i) {
        qelValue element = resolvedElement(list, i);
        qelControlObject* control = qelControlOf(element);
        if (!control)
            continue;
        control->initialize();
        if (control->canActivate() && isBooleanTrue(control->getProperty("Auto Activate")))
            activeControl = element;
    }
}

// Visible controls are drawn in list order, so a later control paints over an earlier one where
// they overlap.
void qelFormObject::drawControls()
{
    qelValue list = controls;
    for (int32_t i = 0, n = listCount(list); i < n; ++i) {
        qelValue element = resolvedElement(list, i);
        if (qelControlObject* control = qelControlOf(element)) {
            if (control->isVisible())
                control->draw();
        }
    }
}

qelValue qelFormObject::controlList()
{
    return controls;
}

// Replaces the list without initializing the controls or resetting the focus, unlike
// createControls.
qelValue qelFormObject::setControlList(const qelValue& list)
{
    controls = list;
    return controls;
}

// Compares the resolved property with the resolved wanted value and answers the first match in
// list order as a resolved element, or nil.
qelValue qelFormObject::findControl(const qelValue& key, const qelValue& value)
{
    qelValue wanted = qelResolve(value);
    qelValue list = controls;
    for (int32_t i = 0, n = listCount(list); i < n; ++i) {
        qelValue element = resolvedElement(list, i);
        qelControlObject* control = qelControlOf(element);
        if (control && qelResolve(control->getProperty(key)) == wanted)
            return element;
    }
    return qelNil;
}

// Makes the point form-local and answers the first enabled control in list order whose hitTest
// accepts it, so where hot spots overlap the earlier control is hit.
qelValue qelFormObject::controlAt(int32_t x, int32_t y)
{
    int32_t localX = x - originX;
    int32_t localY = y - originY;
    qelValue list = controls;
    for (int32_t i = 0, n = listCount(list); i < n; ++i) {
        qelValue element = resolvedElement(list, i);
        qelControlObject* control = qelControlOf(element);
        if (control && control->isEnabled() && control->hitTest(localX, localY))
            return element;
    }
    return qelNil;
}

// Turning on skips non-controls, the control that already has the focus, and controls that cannot
// activate. Otherwise the old control is deactivated before the new one is activated. Turning off
// clears the focus only when this control holds it.
void qelFormObject::setActiveControl(const qelValue& control, int32_t on)
{
    qelControlObject* object = controlObject(control);
    qelControlObject* current = controlObject(activeControl);
    if (on) {
        if (!object || object == current || !object->canActivate())
            return;
        qelValue previous = activeControl;
        if (current)
            current->deactivate();
        activeControl = qelResolve(control);
        object->activate();
        return;
    }
    if (object && object == current) {
        qelValue keep = activeControl;
        object->deactivate();
        activeControl = qelNil;
    }
}

// Disabling first takes the focus away, so a disabled control does not keep it; enabling does not
// give the focus back.
void qelFormObject::setControlEnabled(const qelValue& control, int32_t enable)
{
    qelControlObject* object = controlObject(control);
    if (!object)
        return;
    if (enable) {
        object->setProperty("Disabled", qelFalse);
        return;
    }
    setActiveControl(control, 0);
    object->setProperty("Disabled", qelTrue);
}

// Hiding takes the focus away first, as disabling does; showing leaves the focus where it is.
void qelFormObject::setControlHidden(const qelValue& control, int32_t hide)
{
    qelControlObject* object = controlObject(control);
    if (!object)
        return;
    if (hide) {
        setActiveControl(control, 0);
        object->setProperty("Hidden", qelTrue);
        return;
    }
    object->setProperty("Hidden", qelFalse);
}

// The coordinates go through as given, and mouseDown passes them form-local. A nonzero answer from
// track is what makes mouseDown call handleControl.
int32_t qelFormObject::trackControl(const qelValue& control, int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    qelControlObject* object = controlObject(control);
    return object ? object->track(x, y, modifiers, clicks) : 0;
}

// The base reaction to a used control: a "Target Form" sends the program to that form with nil
// data; without one nothing happens.
void qelFormObject::handleControl(const qelValue& control)
{
    qelControlObject* object = controlObject(control);
    if (!object)
        return;
    qelValue target = object->getProperty("Target Form");
    if (!target.isNil())
        qelGoToForm(target, qelNil);
}

qelValue qelFormObject::rolloverOn(const qelValue& control, int32_t x, int32_t y, int32_t modifiers)
{
    qelControlObject* object = controlObject(control);
    return object ? object->rolloverOn(x, y, modifiers) : qelNil;
}

// The last parameter is not read; the form's own rolloverState goes to the control. A control that
// is no longer enabled gets no rolloverOff, and the state is simply dropped.
void qelFormObject::rolloverOff(const qelValue& control, int32_t x, int32_t y, int32_t modifiers, const qelValue&)
{
    qelControlObject* object = controlObject(control);
    if (object && object->isEnabled())
        object->rolloverOff(x, y, modifiers, rolloverState);
    else
        rolloverState = qelNil;
}

// The resources load first, which builds the controls, so that the origin and background can come
// from them; a missing "Origin X" or "Origin Y" gives 0.
void qelFormObject::open(const qelValue&)
{
    loadResourceTable();
    originX = hasProperty("Origin X") ? qelIntValue(getProperty("Origin X")) : 0;
    originY = hasProperty("Origin Y") ? qelIntValue(getProperty("Origin Y")) : 0;

    // A dialog's picture takes its mask: it is its own, apart from the one draw shares.
    bool dialog = qelIsTrue(getProperty("Dialog"));
    qelValue background = dialog ? qelLoadImageResource("Background Image") : backgroundImage();
    bool isImage = background.type() == QEL_IMAGE_TYPE;
    if (isImage) {
        width = qelWidth(background);
        height = qelHeight(background);
    } else {
        width = qelMediaWidth();
        height = qelMediaHeight();
    }

    qelWindowObject* port = qelMainPort();
    // A form whose "Dialog" is true draws its picture, masked when a mask image exists, at its
    // origin. Any other form only selects the picture's palette here, and open draws just its
    // controls.
    if (dialog) {
        if (isImage) {
            qelValue mask = qelLoadImageResource("Background Mask Image");
            if (mask.type() == QEL_IMAGE_TYPE)
                qelSetImageMask(background, mask);
            if (port)
                port->drawImage(background, originX, originY, 0, 0, 0, 0);
        }
    } else if (isImage && port) {
        port->selectPalette(background, 0, 0, width, height);
    }

    // The origin is set before the controls draw, so they draw form-local at the form's place.
    qelSetOrigin(originX, originY);
    drawControls();
    activate();
}

// The cached background is cleared, so the next open loads it again. With "Retain Resources" true
// the table and controls stay, and the next loadResourceTable answers them without rebuilding.
void qelFormObject::close()
{
    deactivate();
    activeControl = qelNil;
    shownBackground = qelNil;
    shownBackgroundName = qelNil;
    if (!qelIsTrue(getProperty("Retain Resources")))
        releaseResourceTable();
}

void qelFormObject::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    // Handling the control may go to another form, which releases this one: it stays alive
    // until the press is handled.
    qelValue self = qelFormValue(this);
    // While tracking with a focused control, every press goes to that control wherever it lands;
    // otherwise it goes to the control under the point.
    qelValue target;
    if (tracking && !activeControl.isNil())
        target = activeControl;
    else
        target = controlAt(x, y);
    qelControlObject* object = controlObject(target);
    if (!object)
        return;
    // The press moves the focus to the pressed control, when it can take it, before tracking
    // starts.
    if (object->canActivate() && object != controlObject(activeControl)) {
        if (qelControlObject* previous = controlObject(activeControl))
            previous->deactivate();
        activeControl = target;
        object->activate();
    }
    // handleControl runs only when track answers nonzero.
    if (trackControl(target, x - originX, y - originY, modifiers, clicks))
        handleControl(target);
}

// Ignored while tracking with a focused control.
void qelFormObject::mouseMove(int32_t x, int32_t y, int32_t modifiers)
{
    if (tracking && !activeControl.isNil())
        return;
    qelValue self = qelFormValue(this);
    qelValue control = controlAt(x, y);
    int32_t localX = x - originX;
    int32_t localY = y - originY;
    qelControlObject* object = controlObject(control);
    qelControlObject* previous = controlObject(rolloverControl);
    // On entering a different control, the previous rollover ends with its stored state, and the
    // new control sets the cursor and stores its own rollover state. Moving onto empty space from
    // a control puts back the nil cursor. Within the same control the cursor is asked again, since
    // cursorAt may vary with the point.
    if (object != previous) {
        if (previous) {
            qelValue leaving = rolloverControl;
            rolloverOff(leaving, localX, localY, modifiers, rolloverState);
        }
        rolloverControl = control;
        rolloverState = qelNil;
        if (object) {
            qelUiSetCursor(object->cursorAt(localX, localY));
            rolloverState = rolloverOn(control, localX, localY, modifiers);
        } else if (previous) {
            qelUiSetCursor(qelNil);
        }
    } else if (object) {
        qelUiSetCursor(object->cursorAt(localX, localY));
    }
}

// Keys go only to the focused control. When it answers nonzero, handleControl runs with keyNotice
// set to 1, and the earlier value is put back afterwards.
void qelFormObject::key(int32_t code, int32_t modifiers)
{
    qelValue self = qelFormValue(this);
    qelValue control = activeControl;
    qelControlObject* object = controlObject(control);
    if (object && object->key(code, modifiers)) {
        int32_t previous = keyNotice;
        keyNotice = 1;
        handleControl(control);
        keyNotice = previous;
    }
}

// Wheel deltas add up in wheelRest, and only whole multiples of QEL_WHEEL_NOTCH act: two
// half-notch deltas give one notch on the second. Division truncates toward zero, so a negative
// remainder stays negative for the next turn. The 64-bit sum cannot overflow, and rows are clamped
// to ±100000 before narrowing.
void qelFormObject::wheel(int32_t x, int32_t y, int32_t delta, int32_t modifiers)
{
    qelValue self = qelFormValue(this);
    int64_t turn = int64_t(wheelRest) + delta;
    int64_t notches = turn / QEL_WHEEL_NOTCH;
    wheelRest = int32_t(turn % QEL_WHEEL_NOTCH);
    if (notches == 0)
        return;
    // A turn away from the user brings the start into view.
    int64_t rows = -notches * QEL_WHEEL_ROWS;
    wheelRows(x - originX, y - originY, int32_t(std::clamp<int64_t>(rows, -100000, 100000)), modifiers);
}

// The wheel goes to the first visible, enabled control whose hot-spot box holds the point and that
// takes it; the right and bottom edges are outside. It answers 1 when one took it, else 0, and the
// 64-bit edges cannot overflow.
int32_t qelFormObject::wheelRows(int32_t x, int32_t y, int32_t rows, int32_t)
{
    qelValue list = controls;
    for (int32_t i = 0, n = listCount(list); i < n; ++i) {
        qelValue element = resolvedElement(list, i);
        qelControlObject* control = qelControlOf(element);
        if (!control || !control->isVisible() || !control->isEnabled())
            continue;
        // The box of the hot spot: a text view's plain text scrolls too, where it has no hot area.
        int64_t left = control->hotSpotLeft();
        int64_t top = control->hotSpotTop();
        if (x < left || y < top || x >= left + control->hotSpotWidth() || y >= top + control->hotSpotHeight())
            continue;
        if (control->wheel(rows))
            return 1;
    }
    return 0;
}

// Activation passes to the focused control; with none, nothing happens.
void qelFormObject::activate()
{
    qelValue control = activeControl;
    if (qelControlObject* object = controlObject(control))
        object->activate();
}

void qelFormObject::deactivate()
{
    qelValue control = activeControl;
    if (qelControlObject* object = controlObject(control))
        object->deactivate();
}

void qelFormObject::mediaNotify(const qelValue& first, const qelValue& second)
{
    qelValue control = activeControl;
    if (qelControlObject* object = controlObject(control))
        object->mediaNotify(first, second);
}

// Window to form-local subtracts the origin, and localToGlobal adds it back, so one undoes the
// other.
void qelFormObject::globalToLocal(int32_t& x, int32_t& y)
{
    x -= originX;
    y -= originY;
}

qelEvent& qelFormObject::globalToLocal(qelEvent& event)
{
    event.x -= originX;
    event.y -= originY;
    return event;
}

qelEvent& qelFormObject::localToGlobal(qelEvent& event)
{
    event.x += originX;
    event.y += originY;
    return event;
}

// Answers the previous flag so the caller can restore it after its own tracking.
int32_t qelFormObject::setTracking(int32_t flag)
{
    int32_t previous = tracking;
    tracking = flag;
    return previous;
}
