#pragma once

// qelEnvironment: the framework's base of the one application object. It owns the settings, the
// globals with the class registry, the main window, the active form and the navigation history.
// Its run is the framework's main: load the settings, build the resource-type table, create the
// main window (which posts the start event), let the application set itself up, show the window,
// run the event loop, shut down. Its dispatcher calls one virtual operation per event bit; the
// default operations hand the event on to the active form.
//
// The loop ends when the quit event is dispatched and onQuit answers nonzero, or when a modal
// loop sets the quit flag after its own dispatch answered 0, or when the system asks the
// program to end (qelEndBySystem). Once the quit flag is set the program is ending: the quit is
// not asked again, every modal loop ends, and no dialog or form opens.

#include "framework/runtime/CurrentEnvironment.h"
#include "framework/runtime/Event.h"
#include "framework/runtime/Value.h"

#include <cstdint>

class qelNamedObject;

class qelEnvironment : public qelEnvironmentBase {
public:
    // Installs the resource loader's makers (references, resource loads of the text notation).
    qelEnvironment();
    // Releases the active form and the history first (a form may still post or read settings
    // while it goes), then frees the event pool, then the window, settings and globals.
    ~qelEnvironment() override;

    virtual void run();
    int32_t dispatch(qelEvent event) override;
    // The application's set-up; empty here.
    virtual void registerClasses() { }
    virtual void onStart();
    // Nonzero ends the loop. Closes the active form; answers 1.
    virtual int32_t onQuit();
    // The application's exit work; empty here.
    virtual void shutdown() { }
    virtual void onActivate();
    virtual void onDeactivate();
    // Two operations the framework never calls.
    virtual void reserved1() { }
    virtual void reserved2() { }
    virtual void onMouseMove(int32_t x, int32_t y, int32_t modifiers);
    virtual void onMouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks);
    virtual void onMouseDrag(int32_t x, int32_t y, int32_t modifiers);
    virtual void onMouseUp(int32_t x, int32_t y, int32_t modifiers);
    virtual void onKey(int32_t keyCode, int32_t modifiers);
    virtual void onKeyUp(int32_t keyCode, int32_t modifiers);
    // The wheel turned at window point x, y by `delta` (120 a notch, above 0 away from the user).
    virtual void onWheel(int32_t x, int32_t y, int32_t delta, int32_t modifiers);
    virtual void onTick();
    virtual void onIdle();
    virtual void onMediaNotice(const qelValue& media, const qelValue& notice);
    virtual void onNotify(int32_t parameter);
    virtual void onUserMessage(int32_t parameter, const qelValue& value) { }
    virtual void onCommand(const qelValue& value) { }

    // Stores the prototype under its class name in the registry "Classes" of the globals (both
    // made when missing). A name already there is the error "Class already registered: " + name.
    void registerClass(qelNamedObject* prototype);
    // Stores into the globals (made when nil).
    void setGlobal(const qelValue& key, const qelValue& value);

    // "Classes" -> the class registry; every other key a global resource.
    qelValue globals;
    // The window value of the main window.
    qelValue mainWindow;
    // Nil, or the form (or modal dialog) that receives the events.
    qelValue activeForm;
    // The plain list of visited forms.
    qelValue history;
};

// The current environment as a qelEnvironment (null when there is none or it is only a base).
qelEnvironment* qelCurrentEnv();

// The process-wide quit flag: 0 at the start of run; set when a quit is confirmed (a modal
// loop sets it when the dispatcher refuses to go on, and so does the dispatcher itself), or to
// QEL_QUIT_BY_SYSTEM when the system asks the program to end. The main loop and every modal loop
// stop when they see it.
constexpr int32_t QEL_QUIT_CONFIRMED = 1;
constexpr int32_t QEL_QUIT_BY_SYSTEM = 2;
int32_t qelQuitFlag();
void qelSetQuitFlag(int32_t flag);
// Whether the environment is handling an event now: its dispatch runs, and with it whatever loop
// the event began (a dialog's or a menu's own, the quit's question, a press followed until its
// release). False while the main loop waits for its next event. What must wait for a moment when
// the user is in the midst of nothing (a late verdict's box) waits while this is true.
bool qelHandlingEvent();
// The system asks the program to end (a signal: the session ends, Ctrl+C in its terminal): the
// quit flag is set and the quit event posted, so every loop ends without asking and the
// application's exit saves what a quit saves.
void qelEndBySystem();

// The time of the last key event dispatched (the platform clock's milliseconds when the key was
// made, the headless clock's in a scripted run): what a control's key handler reads to tell keys
// typed in one run from a key after a pause, whatever time the handling itself took.
uint32_t qelKeyTime();

// The element at the index of a list value (used to unpack event values).
qelValue qelArgument(const qelValue& list, int32_t index);
// When there is an active form, converts the event's x and y from window to form coordinates.
void qelLocalizeEvent(qelEvent& event);
// The active form of the current environment (nil without one), and its replacement (which
// releases the old one).
qelValue qelActiveForm();
void qelSetActiveForm(const qelValue& form);
// Closes the current form and opens the one named, with the data (the form layer's navigation).
void qelGoToForm(const qelValue& name, const qelValue& data);

// Services on the main window.
uint32_t qelMainWindowHandle();
// Puts the text (cp1252) on the clipboard as plain text; the clipboard stays as it was when that
// fails.
void qelCopyTextToClipboard(const qelValue& text);
// The clipboard's plain text as a string value (cp1252), nil when there is none.
qelValue qelPasteTextFromClipboard();
// The system's sound for the type (0xFFFFFFFF: the simple beep that marks a refused edit).
void qelMessageBeep(uint32_t type);
// Help: the topic's context when the topic is 0 or more, the index when it is negative.
int32_t qelShowHelp(const qelValue& helpFile, int32_t topic);
void qelHelpQuit();
// Makes the path the current directory; answers the previous one, or nil when the change failed.
qelValue qelChangeDirectory(const qelValue& path);
