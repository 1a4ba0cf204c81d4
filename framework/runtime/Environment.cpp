/*
 * Runs the application object's main loop and event dispatch, and keeps the process-wide run
 * state: the quit flag, the last key time and the dispatch depth. run loads settings, builds the
 * resource types, has the services make the main window (which queues the start event), calls
 * registerClasses, places the window, then gets and dispatches events until the quit flag is set
 * or dispatch answers 0, and ends with shutdown and service teardown. dispatch maps each event
 * type to one virtual handler. The default handlers forward to the active form through
 * qelFormEventProtocol, so a nil form, or one that lacks the protocol, gets nothing. The free
 * functions reach the environment through qelCurrentEnv and answer nil or 0 without one.
 */
#include "framework/runtime/Environment.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentForm.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

namespace {

// Zero while running. It is set to QEL_QUIT_CONFIRMED by dispatch, to QEL_QUIT_BY_SYSTEM by
// qelEndBySystem, or to any value through qelSetQuitFlag. run clears it on entry.
int32_t quitFlag = 0;
// Only key-down events update this, so a key release never moves it.
uint32_t keyTime = 0;
// How many dispatches are running, one inside another (a dialog's loop dispatches from within
// the dispatch that opened it).
int32_t dispatchDepth = 0;

// Null when there is no active form or its object lacks the protocol; every default handler checks
// this before forwarding.
qelFormEventProtocol* activeFormOf(const qelEnvironment& environment)
{
    return environment.activeForm.isNil() ? nullptr : qelFormEventsOf(environment.activeForm);
}

// A null hook gives nil, so an application may leave any of its names unset.
qelValue hookValue(qelValue (*hook)())
{
    return hook ? hook() : qelNil;
}

} // namespace

// A cross-cast: the protocol sits beside the object root, so a plain static cast cannot reach it.
// A value with no object answers null before the cast is tried.
qelFormEventProtocol* qelFormEventsOf(const qelValue& form)
{
    if (!form.object())
        return nullptr;
    return dynamic_cast<qelFormEventProtocol*>(form.object());
}

qelEnvironment::qelEnvironment()
{
    qelInstallResourceMakers();
}

qelEnvironment::~qelEnvironment()
{
    // The form and the history go while the settings, the globals and the event pool are still
    // there: closing a form may stop a sound (which posts a notice) or read a setting, and a pool
    // made again after it was freed would never be freed.
    activeForm = qelNil;
    history = qelNil;
    mainWindow = qelNil;
    qelFreeEventQueue();
    persistentSettings = qelNil;
    settings = qelNil;
    globals = qelNil;
}

uint32_t qelKeyTime()
{
    return keyTime;
}

qelEnvironment* qelCurrentEnv()
{
    return dynamic_cast<qelEnvironment*>(qelCurrentEnvironment());
}

int32_t qelQuitFlag()
{
    return quitFlag;
}

void qelSetQuitFlag(int32_t flag)
{
    quitFlag = flag;
}

bool qelHandlingEvent()
{
    return dispatchDepth > 0;
}

void qelEndBySystem()
{
    quitFlag = QEL_QUIT_BY_SYSTEM;
    qelPostQuit();
}

void qelEnvironment::run()
{
    // Reset so a second run on the same environment does not end at once on the previous run's
    // flag.
    settingsChanged = 0;
    quitFlag = 0;

    // Made when missing, so qelLoadSettings always has a table to fill.
    if (settings.isNil())
        settings = qelTable(4, 100, 75);
    const qelAppHooks* hooks = qelApplicationHooks();
    // Yields nil both when there is no hooks structure and when a single hook is null. The hooks
    // checks in the arguments keep a null structure from being dereferenced.
    auto name = [&](qelValue (*hook)()) { return hooks ? hookValue(hook) : qelValue(); };
    qelLoadSettings(settings, name(hooks ? hooks->appTitle : nullptr), name(hooks ? hooks->appVersion : nullptr),
        name(hooks ? hooks->appShortName : nullptr));

    // Runs before the window exists and before registerClasses, so the resource types are ready
    // before any event is handled.
    qelResourceTypes();

    qelEnvironmentServices& services = qelServices();
    // The start event is only queued here. It is dispatched on the first loop pass, after
    // registerClasses has run, so the startup form opens into a fully set-up application.
    mainWindow = services.createMainWindow();
    registerClasses();
    services.placeMainWindow(mainWindow);

    // The flag is tested before each wait. Example: a confirmed quit sets the flag to 1 and
    // dispatch answers 0, so the break ends the loop without waiting again.
    while (!quitFlag) {
        qelEvent event;
        qelGetEvent(event, QEL_ALL_EVENTS, -1);
        if (!dispatch(event))
            break;
    }

    // The application's shutdown runs before the services close movies and sound and destroy the
    // window, so it still finds them in place.
    shutdown();
    services.closeAllMovies();
    services.stopCurrentSound();
    services.resetDefaultFont();
    services.setCursor(qelNil);
    services.destroyMainWindow(mainWindow);
}

int32_t qelEnvironment::dispatch(qelEvent event)
{
    // The destructor decrements on every exit, early returns included. A dialog dispatching from
    // inside this dispatch brings the depth to 2, and it drops back to 1 when the dialog's
    // dispatch returns.
    struct Depth {
        Depth() { ++dispatchDepth; }
        ~Depth() { --dispatchDepth; }
    } depth;
    switch (event.type) {
    case QEL_START_EVENT:
        onStart();
        break;
    case QEL_QUIT_EVENT:
        // A program already ending is not asked again; a confirmed quit ends every loop.
        if (quitFlag)
            return 0;
        if (onQuit()) {
            quitFlag = QEL_QUIT_CONFIRMED;
            return 0;
        }
        break;
    case QEL_FOCUS_GAINED_EVENT:
        onActivate();
        break;
    case QEL_FOCUS_LOST_EVENT:
        onDeactivate();
        break;
    case QEL_MOUSE_MOVE_EVENT:
        onMouseMove(event.x, event.y, event.modifiers);
        break;
    case QEL_MOUSE_DOWN_EVENT:
        onMouseDown(event.x, event.y, event.modifiers, event.key);
        break;
    case QEL_DRAG_EVENT:
        onMouseDrag(event.x, event.y, event.modifiers);
        break;
    case QEL_MOUSE_UP_EVENT:
        onMouseUp(event.x, event.y, event.modifiers);
        break;
    case QEL_KEY_DOWN_EVENT:
        // Recorded before onKey so that the handler, and anything it runs, reads this key's time.
        keyTime = uint32_t(event.time);
        onKey(event.key, event.modifiers);
        break;
    case QEL_KEY_UP_EVENT:
        onKeyUp(event.key, event.modifiers);
        break;
    case QEL_WHEEL_EVENT:
        onWheel(event.x, event.y, event.key, event.modifiers);
        break;
    case QEL_TICK_EVENT:
        onTick();
        break;
    case QEL_INACTIVITY_EVENT:
        onIdle();
        break;
    case QEL_MEDIA_NOTICE_EVENT:
        // The event's value is a list holding the media at index 0 and the notice at index 1.
        onMediaNotice(qelArgument(event.a, 0), qelArgument(event.a, 1));
        break;
    case QEL_NOTIFY_EVENT:
        // The notify parameter travels in the modifiers field; the user message's parameter
        // travels in key.
        onNotify(event.modifiers);
        break;
    case QEL_USER_MESSAGE_EVENT:
        onUserMessage(event.key, event.a);
        break;
    case QEL_COMMAND_EVENT:
        onCommand(event.a);
        break;
    default:
        // The empty event of a time-out, and any type that is not exactly one known bit.
        break;
    }
    return 1;
}

void qelEnvironment::onStart()
{
    qelGoToForm(qelGetSettingOr("StartupForm", "startup.frm"), qelNil);
}

int32_t qelEnvironment::onQuit()
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->close();
    return 1;
}

void qelEnvironment::onActivate()
{
    qelServices().setCursor(qelNil);
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->activate();
}

void qelEnvironment::onDeactivate()
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->deactivate();
}

void qelEnvironment::onMouseMove(int32_t x, int32_t y, int32_t modifiers)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->mouseMove(x, y, modifiers);
    else if (activeForm.isNil())
        qelServices().setCursor(qelNil);
}

void qelEnvironment::onMouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->mouseDown(x, y, modifiers, clicks);
}

void qelEnvironment::onMouseDrag(int32_t x, int32_t y, int32_t modifiers)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->mouseDrag(x, y, modifiers);
}

void qelEnvironment::onMouseUp(int32_t x, int32_t y, int32_t modifiers)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->mouseUp(x, y, modifiers);
}

void qelEnvironment::onKey(int32_t keyCode, int32_t modifiers)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->key(keyCode, modifiers);
}

void qelEnvironment::onKeyUp(int32_t keyCode, int32_t modifiers)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->keyUp(keyCode, modifiers);
}

void qelEnvironment::onWheel(int32_t x, int32_t y, int32_t delta, int32_t modifiers)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->wheel(x, y, delta, modifiers);
}

void qelEnvironment::onTick()
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->tick();
}

void qelEnvironment::onIdle()
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->idle();
}

void qelEnvironment::onMediaNotice(const qelValue& media, const qelValue& notice)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->mediaNotify(media, notice);
}

void qelEnvironment::onNotify(int32_t parameter)
{
    if (qelFormEventProtocol* form = activeFormOf(*this))
        form->notify(parameter);
}

// Taking ownership before the duplicate check means a refused prototype is released when held goes
// out of scope. The first class registered under a name stays.
void qelEnvironment::registerClass(qelNamedObject* prototype)
{
    if (!prototype)
        return;
    // The registry owns the prototype from here on, also when the name is refused.
    qelValue held = qelMakeObjectValue(QEL_OBJECT_TYPE, prototype);
    qelValue name = qelStringValue(prototype->className());
    if (globals.isNil())
        globals = qelTable(4, 100, 75);
    qelTableObject* table = qelTableOf(globals);
    qelValue registry = table->get("Classes");
    // A missing "Classes" entry, or one that is not a table, is replaced by a new empty registry.
    if (!qelTableOf(registry)) {
        registry = qelTable(4, 100, 75);
        table->put("Classes", registry);
    }
    qelTableObject* classes = qelTableOf(registry);
    if (classes->find(name) >= 0) {
        qelError("Class already registered: " + name);
        return;
    }
    classes->put(name, held);
}

void qelEnvironment::setGlobal(const qelValue& key, const qelValue& value)
{
    if (globals.isNil())
        globals = qelTable(4, 100, 75);
    qelTableOf(globals)->put(key, value);
}

qelValue qelArgument(const qelValue& list, int32_t index)
{
    return qelGet(list, index);
}

void qelLocalizeEvent(qelEvent& event)
{
    // Without an environment, or without an active form that has the protocol, the event's
    // coordinates stay as they are.
    qelEnvironment* environment = qelCurrentEnv();
    if (!environment)
        return;
    if (qelFormEventProtocol* form = activeFormOf(*environment))
        form->globalToLocal(event.x, event.y);
}

qelValue qelActiveForm()
{
    qelEnvironment* environment = qelCurrentEnv();
    return environment ? environment->activeForm : qelNil;
}

void qelSetActiveForm(const qelValue& form)
{
    if (qelEnvironment* environment = qelCurrentEnv())
        environment->activeForm = form;
}

void qelGoToForm(const qelValue& name, const qelValue& data)
{
    qelServices().goToForm(name, data);
}

uint32_t qelMainWindowHandle()
{
    qelEnvironment* environment = qelCurrentEnv();
    // Answers 0 without an environment; the default services also answer 0 for any window.
    return environment ? qelServices().windowHandle(environment->mainWindow) : 0;
}

int32_t qelShowHelp(const qelValue& helpFile, int32_t topic)
{
    return qelServices().showHelp(helpFile, topic);
}

void qelHelpQuit()
{
    qelServices().helpQuit();
}
