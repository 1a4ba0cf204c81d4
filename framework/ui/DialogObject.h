#pragma once

// qelDialogObject: a form shown over the current screen in a rectangle of its own, run modally.
// While it runs it is the environment's active form and has its own event loop (qelRunDialog);
// when it ends it puts back the screen it covered and hands its result to the caller.
//
// Resources it reads while it is the current form:
//   "Control List"           its controls
//   "Background Image"       gives its size when present; else "Width" and "Height"
//   "Origin X", "Origin Y"   its top-left corner on the screen
//   "Drag Rect"              where a press starts dragging it (dialog coordinates); none: fixed
//   "Dialog Beep Sound"      played when the user presses outside it
// and the controls' "Action": "close" makes a control end the dialog.
//
// Enter presses the dialog's default button and Escape its cancel button, each reported to
// handleControl as a click on it is, so a key and a click do the same. The buttons are found by
// their "Name": the default is "OKButton" or "Ok", the cancel button "CancelButton", "Cancelar"
// or "Fechar", unless the dialog names others. Where a button is missing, hidden or disabled,
// Enter goes to the control with the focus as any key does, and Escape ends the dialog. Enter
// goes to the control with the focus too while that control takes it for its own (a list's
// chosen row).
//
// While it is open the port's drawing origin is the dialog's corner, so the dialog and its
// controls draw in dialog coordinates.

#include "framework/ui/FormObject.h"

#include <vector>

class qelDialogObject : public qelFormObject {
public:
    explicit qelDialogObject(const qelValue& data = qelNil);
    ~qelDialogObject() override;

    const char* className() const override { return "qelDialogObject"; }
    qelNamedObject* newInstance(const qelValue& data) override;

    // A control whose "Action" is "close" ends the dialog; nothing else happens.
    void handleControl(const qelValue& control) override;
    // Builds, sizes and places the dialog, keeps the screen under it and the port's origin,
    // discards queued mouse events, draws and activates it. The data is not read here.
    void open(const qelValue& data) override;
    // Puts back the screen and the port's origin, and releases the resources.
    void close() override;
    // Outside the dialog (its right and bottom edges count as inside): only the beep sound.
    // In "Drag Rect": dragging. Elsewhere: the form's handling.
    void mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override;
    // Escape presses the cancel button (or ends the dialog) before any control sees it; Enter
    // presses the default button unless the control with the focus takes it.
    void key(int32_t code, int32_t modifiers) override;
    // The names of the buttons Enter and Escape press, tried in order; a dialog whose buttons
    // have other names gives its own (an empty list: none).
    virtual std::vector<const char*> defaultButtonNames() const { return { "OKButton", "Ok" }; }
    virtual std::vector<const char*> cancelButtonNames() const { return { "CancelButton", "Cancelar", "Fechar" }; }
    // Whether Enter goes to the control with the focus rather than to the default button: while
    // that control takes it for its own (a list's chosen row). A dialog whose lists do nothing
    // more with Enter than a click on the row did answers false.
    virtual bool focusTakesEnter();
    // Presses the first of the named buttons that is shown and enabled as a click does: it takes
    // the focus where it can and is reported to handleControl. Answers whether there was one.
    bool pressButton(const std::vector<const char*>& names);

    virtual qelValue result() { return qelNil; }
    virtual void endDialog() { done = 1; }
    // Moves the dialog with the mouse from the press at (x, y), window coordinates, until the
    // button is released. The held point stays 10 pixels inside the media area.
    virtual void drag(int32_t x, int32_t y);

    // Runs on after a result that keeps the dialog open (a sub-menu handing back control).
    void resume() { done = 0; }

    qelValue savedBackground;
    int32_t savedOriginX = 0;
    int32_t savedOriginY = 0;
    int32_t done = 0;
    // Set by the modal run while the dialog runs: a dialog is never run inside itself.
    int32_t running = 0;

protected:
    struct DragStyle {
        // The pointer's lowest y is the media height less this.
        int32_t bottomMargin = 10;
        // The picture comes straight from the screen when the dialog is wholly inside the media
        // area, and the background image is drawn under a picture built off-place.
        bool pictureFromScreen = false;
        // Queued drag events are discarded first.
        bool flushDrags = true;
        // Each step copies the screen into the kept picture instead of taking a new one.
        bool copyIntoSaved = false;
    };
    // The drag itself: the dialog is deactivated, follows the pointer until the release, and is
    // left with the port's origin at its new corner; the caller activates it again.
    void dragWith(int32_t x, int32_t y, const DragStyle& style);
    // The picture drawn under the dialog when it is rebuilt off-place (none here).
    virtual qelValue dragBackdrop() { return qelNil; }

private:
    // The integer of a resource; a missing one is a type error of qelIntValue.
    static int32_t intResource(const char* name);
};

// The dialog object of a form value, or null.
qelDialogObject* qelDialogOf(const qelValue& value);

// Shows the dialog (a form value, or a resource name loaded as one) modally with the data and
// answers its result. The previous active form is deactivated before and activated after.
// Once the program is ending (qelQuitFlag: a quit confirmed, here or in a dialog opened from
// this one, or the system's request to end) the dialog ends and answers nil, and no dialog
// opens any more.
qelValue qelRunDialog(const qelValue& dialog, const qelValue& data);
qelValue qelDoDialog(const qelValue& dialog);
