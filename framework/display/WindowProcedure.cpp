/*
 * Routes platform window messages to the framework window for a handle and turns keyboard, mouse,
 * wheel, focus, timer, user and command messages into framework events. A single InputState shared
 * by the process tracks modifiers, the last key, the pointer position, dragging and multiple
 * clicks, and WM_CREATE resets it. qelAppWindowProc looks up the window and calls handleMessage,
 * which hands off to keyMessage, mouseMessage, wheelMessage or paint and passes what it does not
 * handle to the platform's default processing. When a movie device has been set, painting, palette
 * and move messages go to the installed movie hooks.
 */
#include "framework/display/AppWindow.h"

#include "framework/display/Cursor.h"
#include "framework/runtime/CurrentEnvironment.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/List.h"
#include "framework/runtime/ProgramEntry.h"
#include "platform/window/Keys.h"
#include "platform/window/WindowSystem.h"

namespace {

using namespace platform;

// The input state of the window layer: one window per process.
struct InputState {
    // The framework modifier and left-button bits that every posted event carries.
    int32_t modifiers = 0;
    uint8_t lastKeyDown = 0; // the platform key last pressed
    int32_t lastKeyCode = 0; // the framework key code last posted
    int32_t lastX = 0; // media-area coordinates
    int32_t lastY = 0;
    bool dragging = false;
    bool clicked = false; // a click has been counted since the window was made
    int32_t lastClickX = 0;
    int32_t lastClickY = 0;
    uint32_t lastClickTime = 0;
    // The count posted with each mouse down: 1 for a single click, and 2 or more for quick clicks
    // near each other.
    int32_t clickCount = 1;
};

InputState input;
// Only the value 1 lets background erasing reach default processing; any other value suppresses
// it.
int32_t eraseSwitch = 1;
// -1 means no movie device; 0 or more sends painting, palette and move handling to movieHooks.
int32_t movieDevice = -1;
// Set to -1 before each synchronous dispatch; it is the answer handleMessage gives for list-item
// and control-colour messages.
int32_t replyWord = 0;
qelMovieWindowHooks movieHooks;

int64_t defaultProcessing(uint32_t message, uint64_t wParam, int64_t lParam)
{
    WindowSystem* system = qelWindowSystem();
    // Without a window system, every message is answered with 0.
    return system ? system->window().defaultProc(message, wParam, lParam) : 0;
}

bool keyHeld(uint8_t vk)
{
    WindowSystem* system = qelWindowSystem();
    return system && system->pump().keyDown(vk);
}

void refreshModifiers()
{
    // Shift, Control and Alt are reread from the pump before every key message, so a release
    // missed while unfocused cannot leave a modifier set; the button bit is kept.
    input.modifiers &= ~(QEL_SHIFT_KEY | QEL_CONTROL_KEY | QEL_ALT_KEY);
    if (keyHeld(VK_SHIFT))
        input.modifiers |= QEL_SHIFT_KEY;
    if (keyHeld(VK_CONTROL))
        input.modifiers |= QEL_CONTROL_KEY;
    if (keyHeld(VK_MENU))
        input.modifiers |= QEL_ALT_KEY;
}

// The framework code of a key that types nothing (KeyCodes.h), or 0.
int32_t specialKeyCode(uint8_t vk)
{
    // F1 to F12 pass their offset of 0 to 11 through qelSpecialKey, and the result is added to
    // QEL_KEY_F1.
    if (vk >= VK_F1 && vk <= VK_F12)
        return QEL_KEY_F1 + qelSpecialKey(vk - VK_F1);
    switch (vk) {
    case VK_INSERT:
        return QEL_KEY_INSERT;
    case VK_DELETE:
        return QEL_KEY_DELETE;
    case VK_HOME:
        return QEL_KEY_HOME;
    case VK_END:
        return QEL_KEY_END;
    case VK_PRIOR:
        return QEL_KEY_PAGE_UP;
    case VK_NEXT:
        return QEL_KEY_PAGE_DOWN;
    case VK_LEFT:
        return QEL_KEY_LEFT;
    case VK_RIGHT:
        return QEL_KEY_RIGHT;
    case VK_UP:
        return QEL_KEY_UP;
    case VK_DOWN:
        return QEL_KEY_DOWN;
    default:
        return 0;
    }
}

} // namespace

void qelSetEraseSwitch(int32_t on)
{
    eraseSwitch = on;
}

void qelSetCurrentMovieDevice(int32_t device)
{
    movieDevice = device;
}

int32_t qelCurrentMovieDevice()
{
    return movieDevice;
}

void qelSetMovieWindowHooks(const qelMovieWindowHooks& hooks)
{
    movieHooks = hooks;
}

int64_t qelAppWindowProc(uint32_t handle, uint32_t message, uint64_t wParam, int64_t lParam)
{
    qelWindowBase* window = qelWindowFromHandle(handle);
    // Handles with no framework window get default processing.
    if (!window)
        return defaultProcessing(message, wParam, lParam);
    // A window whose handle is still 0 takes it from the first message it receives.
    if (window->handle == 0)
        window->handle = handle;
    WindowSystem* system = qelWindowSystem();
    // The message time comes from the pump, or is 0 without a window system.
    uint32_t time = system ? system->pump().messageTime() : 0;
    return window->handleMessage(message, wParam, lParam, time);
}

void qelWindowBase::post(int32_t type, uint32_t time, int32_t key, const qelValue& a, bool autoRepeat)
{
    qelEvent event;
    event.type = type;
    event.time = int32_t(time);
    event.modifiers = input.modifiers;
    event.key = key;
    event.a = a;
    event.b = qelWindowValueFromHandle(handle);
    // Only pointer events carry the last pointer position; other events keep x and y as the event
    // was constructed.
    if (type & (QEL_MOUSE_MOVE_EVENT | QEL_MOUSE_DOWN_EVENT | QEL_DRAG_EVENT | QEL_MOUSE_UP_EVENT)) {
        event.x = input.lastX;
        event.y = input.lastY;
    }
    qelPostWindowEvent(event, autoRepeat);
}

void qelWindowBase::postCommand(uint32_t message, uint64_t wParam, int64_t lParam, uint32_t time, bool atOnce)
{
    // Handle, message, wParam and lParam are each cut to 32 bits and packed into a four-item list.
    qelValue list = qelMakeList(4, 100, QEL_GENERAL_LIST);
    qelListObject* items = qelListObjectOf(list);
    items->append(qelMakeInt(int32_t(handle)));
    items->append(qelMakeInt(int32_t(message)));
    items->append(qelMakeInt(int32_t(wParam)));
    items->append(qelMakeInt(int32_t(lParam)));
    // Normally the command is queued. With atOnce it is dispatched through the current environment
    // before this returns, which lets the handler set the reply that handleMessage gives back.
    if (!atOnce) {
        post(QEL_COMMAND_EVENT, time, 0, list);
        return;
    }
    qelEvent event;
    event.type = QEL_COMMAND_EVENT;
    event.time = int32_t(time);
    event.modifiers = input.modifiers;
    event.a = list;
    event.b = qelWindowValueFromHandle(handle);
    if (qelEnvironmentBase* environment = qelCurrentEnvironment())
        environment->dispatch(event);
}

int64_t qelWindowBase::keyMessage(uint32_t message, uint64_t wParam, int64_t lParam, uint32_t time)
{
    refreshModifiers();
    uint8_t vk = uint8_t(wParam);
    // A key the window system sends again while it is held, and its character.
    bool autoRepeat = (lParam & KEY_WAS_DOWN) != 0;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        // Each key down forgets the last posted code, so a key up later posts only for a key whose
        // own down posted one.
        input.lastKeyCode = 0;
        input.lastKeyDown = vk;
        int32_t code = 0;
        switch (vk) {
        case VK_SHIFT:
            input.modifiers |= QEL_SHIFT_KEY;
            return 0;
        case VK_CONTROL:
            input.modifiers |= QEL_CONTROL_KEY;
            return 0;
        case VK_MENU:
            input.modifiers |= QEL_ALT_KEY;
            return 0;
        case VK_TAB:
            // Alt+Tab belongs to the system.
            return input.modifiers == QEL_ALT_KEY ? defaultProcessing(message, wParam, lParam) : 0;
        case VK_ESCAPE:
            // Control+Escape belongs to the system; Escape itself arrives as a character.
            return input.modifiers == QEL_CONTROL_KEY ? defaultProcessing(message, wParam, lParam) : 0;
        default:
            // Typing keys post nothing on key down, because their character arrives as WM_CHAR.
            // Digits and letters post their key code on key down only with Control or Alt held.
            if (int32_t special = specialKeyCode(vk))
                code = special;
            else if ((input.modifiers & (QEL_CONTROL_KEY | QEL_ALT_KEY))
                && ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')))
                code = vk;
            break;
        }
        if (code) {
            input.lastKeyCode = code;
            post(QEL_KEY_DOWN_EVENT, time, code, qelNil, autoRepeat);
        }
        return 0;
    }
    if (message == WM_CHAR) {
        // A character typed with Alt held is swallowed, and the Alt bit is cleared.
        if (input.modifiers & QEL_ALT_KEY) {
            input.modifiers &= ~QEL_ALT_KEY;
            return 0;
        }
        // A cp1252 byte, or the Unicode number of a character that cp1252 lacks (below 0x10000).
        input.lastKeyCode = wParam > 0xFF ? int32_t(wParam & 0xFFFF) : int32_t(uint8_t(wParam));
        post(QEL_KEY_DOWN_EVENT, time, input.lastKeyCode, qelNil, autoRepeat);
        return 0;
    }
    // Key up.
    switch (vk) {
    case VK_SHIFT:
        input.modifiers &= ~QEL_SHIFT_KEY;
        return 0;
    case VK_CONTROL:
        input.modifiers &= ~QEL_CONTROL_KEY;
        return 0;
    case VK_MENU:
        input.modifiers &= ~QEL_ALT_KEY;
        // Alt released with no other key pressed after it posts QEL_KEY_ALT_ALONE.
        if (input.lastKeyDown == VK_MENU) {
            input.lastKeyDown = 0;
            input.lastKeyCode = 0;
            post(QEL_KEY_UP_EVENT, time, QEL_KEY_ALT_ALONE);
        }
        return 0;
    default:
        // Any other key up posts the code of the last key down or character and then forgets it,
        // so one key up answers at most one code.
        input.lastKeyDown = 0;
        if (input.lastKeyCode) {
            post(QEL_KEY_UP_EVENT, time, input.lastKeyCode);
            input.lastKeyCode = 0;
        }
        return 0;
    }
}

int64_t qelWindowBase::mouseMessage(uint32_t message, uint64_t wParam, int64_t lParam, uint32_t time)
{
    WindowSystem* system = qelWindowSystem();
    int32_t x = convertX(pointParamX(lParam));
    int32_t y = convertY(pointParamY(lParam));
    switch (message) {
    case WM_MOUSEMOVE:
        // A move that lands on the same framework coordinate posts nothing.
        if (x == input.lastX && y == input.lastY)
            return 0;
        input.lastX = x;
        input.lastY = y;
        // A move with the left or right button held is a drag.
        if (wParam & (MK_LBUTTON | MK_RBUTTON)) {
            input.dragging = true;
            post(QEL_DRAG_EVENT, time);
        } else {
            post(QEL_MOUSE_MOVE_EVENT, time);
        }
        return 0;
    case WM_LBUTTONDOWN:
        input.modifiers |= QEL_LEFT_BUTTON;
        // The clock wraps: the interval is the unsigned difference. The first click of a window
        // counts 1 whatever the clock says.
        if (input.clicked && uint32_t(time - input.lastClickTime) < QEL_MULTI_CLICK_MS
            && qelIsNearClick(x, y, input.lastClickX, input.lastClickY))
            ++input.clickCount;
        else
            input.clickCount = 1;
        // For example, a last click at 0xFFFFFF00 and a click at 0x50 give an interval of 0x150,
        // or 336 ms.
        input.clicked = true;
        input.lastX = input.lastClickX = x;
        input.lastY = input.lastClickY = y;
        input.lastClickTime = time;
        post(QEL_MOUSE_DOWN_EVENT, time, input.clickCount);
        // Dragging starts with the down, and the pointer is captured, so the matching up arrives
        // even outside the window.
        input.dragging = true;
        if (system)
            system->window().setCapture();
        return 0;
    default: // WM_LBUTTONUP
        input.modifiers &= ~QEL_LEFT_BUTTON;
        input.lastX = x;
        input.lastY = y;
        // An up with no down or drag before it posts nothing.
        if (!input.dragging)
            return 0;
        input.dragging = false;
        if (system)
            system->window().releaseCapture();
        post(QEL_MOUSE_UP_EVENT, time);
        return 0;
    }
}

int64_t qelWindowBase::wheelMessage(uint64_t wParam, int64_t lParam, uint32_t time)
{
    // The turn goes with the point it was made at; the pointer's last place is not moved (the
    // move that brought it there came first).
    qelEvent event;
    event.type = QEL_WHEEL_EVENT;
    event.time = int32_t(time);
    event.modifiers = input.modifiers;
    event.x = convertX(pointParamX(lParam));
    event.y = convertY(pointParamY(lParam));
    // key carries the wheel turn, and the point is converted in the same way as pointer messages.
    event.key = wheelParamDelta(wParam);
    event.b = qelWindowValueFromHandle(handle);
    qelPostWindowEvent(event);
    return 0;
}

void qelWindowBase::paint()
{
    WindowSystem* system = qelWindowSystem();
    if (!system)
        return;
    platform::Window& platformWindow = system->window();
    platform::Window::Paint painting = platformWindow.beginPaint();
    // Between beginPaint and endPaint, either the movie hook paints or blit copies the invalid
    // rectangle from the offscreen buffer.
    if (movieDevice >= 0 && movieHooks.paint) {
        movieHooks.paint();
    } else {
        // A true-colour display realizes nothing: the palette is only remembered.
        qelValue windowPalette = palette();
        if (!windowPalette.isNil())
            realizedPalette = windowPalette;
        blit(painting.rect);
    }
    platformWindow.endPaint(painting);
}

int64_t qelWindowBase::handleMessage(uint32_t message, uint64_t wParam, int64_t lParam, uint32_t time)
{
    switch (message) {
    case WM_CREATE:
        // Each new window starts with fresh input state, so no click or modifier carries over from
        // an earlier one.
        input = InputState {};
        onCreate();
        return 0;
    case WM_DESTROY:
        // The handle is forgotten once; a second WM_DESTROY finds it 0 and does nothing.
        if (handle) {
            qelForgetWindowHandle(handle);
            handle = 0;
            onDestroy();
        }
        return 0;
    case WM_SETFOCUS:
        onFocusGained();
        post(QEL_FOCUS_GAINED_EVENT, time);
        return 0;
    case WM_KILLFOCUS:
        // Forgetting the last key down keeps a later Alt up from posting QEL_KEY_ALT_ALONE after a
        // key was pressed elsewhere.
        input.lastKeyDown = 0;
        onFocusLost();
        post(QEL_FOCUS_LOST_EVENT, time);
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_CLOSE:
        onClose();
        return 0;
    case WM_ENDSESSION:
        // Only an ending session that the system confirms ends the program.
        if (wParam)
            qelEndBySystem();
        return 0;
    case WM_ERASEBKGND:
        return eraseSwitch == 1 ? defaultProcessing(message, wParam, lParam) : 0;
    case WM_SETTINGCHANGE:
        qelClearScreenSizeCache();
        return 0;
    case WM_CANCELMODE:
        input.lastKeyDown = 0;
        return defaultProcessing(message, wParam, lParam);
    case WM_SETCURSOR:
        if (uint32_t cursor = qelCurrentCursorHandle()) {
            if (WindowSystem* system = qelWindowSystem())
                system->setCursor(cursor);
        }
        return defaultProcessing(message, wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // Owner-draw and list-item messages are dispatched synchronously; WM_DRAWITEM always
        // answers 1, and the others answer replyWord.
        replyWord = -1;
        postCommand(message, wParam, lParam, time, true);
        return message == WM_DRAWITEM ? 1 : replyWord;
    case WM_COMMAND:
        postCommand(message, wParam, lParam, time, false);
        return 0;
    case WM_WINDOWPOSCHANGING:
        // The platform window cannot be resized by the user; only the size cache is stale.
        qelClearScreenSizeCache();
        return 0;
    case WM_WINDOWPOSCHANGED:
        // The movie hook is told the creation position, not the new one.
        if (movieDevice >= 0 && movieHooks.moved)
            movieHooks.moved(createX, createY);
        return defaultProcessing(message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
        return keyMessage(message, wParam, lParam, time);
    case WM_TIMER:
        post(QEL_TICK_EVENT, time);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return mouseMessage(message, wParam, lParam, time);
    case WM_MOUSEWHEEL:
        return wheelMessage(wParam, lParam, time);
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        // A palette change made by this window itself is ignored.
        if (message == WM_PALETTECHANGED && wParam == handle)
            return 0;
        if (movieDevice >= 0) {
            if (movieHooks.realizePalette)
                movieHooks.realizePalette();
        } else if (qelValue windowPalette = palette(); !windowPalette.isNil()) {
            realizedPalette = windowPalette;
        }
        return 0;
    case MM_MCINOTIFY:
        if (movieHooks.notify)
            movieHooks.notify(lParam);
        return defaultProcessing(message, wParam, lParam);
    case QEL_USER_WINDOW_MESSAGE:
        // A user message posts wParam as the key and lParam as an int value.
        post(QEL_USER_MESSAGE_EVENT, time, int32_t(wParam), qelMakeInt(int32_t(lParam)));
        return 0;
    default:
        // Control-colour messages are dispatched synchronously and answer replyWord.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            replyWord = -1;
            postCommand(message, wParam, lParam, time, true);
            return replyWord;
        }
        return defaultProcessing(message, wParam, lParam);
    }
}
