/*
 * Keeps the program's one top-level window: a window object made by a replaceable maker function,
 * placed from the media size settings, wrapped in a window value and registered in a table from
 * platform handle to value. create opens the platform window through the process's window system
 * and marks the object as under creation, so messages sent during creation find it before its
 * handle is known or registered. place computes the media rectangle and the outer size, then calls
 * create. The handle table is built at the first registration and set back to nil when its last
 * handle is forgotten. The screen size is cached in two globals until qelClearScreenSizeCache
 * zeroes them.
 */
#include "framework/display/AppWindow.h"

#include "framework/display/Cursor.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "platform/sys/Directory.h"
#include "platform/window/CursorFile.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The program's icon resource id, as its cursors are 102 and 104.
constexpr int32_t programIconId = 101;

// Handle (int value) -> window value; nil while no window is registered.
qelValue windowTable;
// The window whose platform window is being created: the messages of its creation reach it
// before the table knows its handle.
qelWindowBase* windowUnderCreation = nullptr;
// Zero means unknown: readScreenSize fills both, and qelClearScreenSizeCache zeroes both.
int32_t screenWidthCache = 0;
int32_t screenHeightCache = 0;

// The maker in use until qelSetWindowMaker installs another, and again whenever it is given null.
qelWindowBase* defaultMaker()
{
    return new qelWindowBase();
}

qelWindowMaker windowMaker = &defaultMaker;

// Reads only while either cached dimension is zero. Without a window system, or with a zero size
// from the backend, the cache stays empty and the next call asks again.
void readScreenSize()
{
    if (screenWidthCache && screenHeightCache)
        return;
    if (platform::WindowSystem* system = qelWindowSystem()) {
        platform::gfx::Size size = system->backend().screenSize();
        screenWidthCache = size.width;
        screenHeightCache = size.height;
    }
}

} // namespace

void qelClearScreenSizeCache()
{
    screenWidthCache = 0;
    screenHeightCache = 0;
}

int32_t qelScreenWidth()
{
    readScreenSize();
    return screenWidthCache;
}

int32_t qelScreenHeight()
{
    readScreenSize();
    return screenHeightCache;
}

// Example: a press at (10, 20) after one at (14, 26) differs by 4 and 6; 6 exceeds
// QEL_MULTI_CLICK_DISTANCE, so it is not near.
bool qelIsNearClick(int32_t x, int32_t y, int32_t previousX, int32_t previousY)
{
    // Differences in 64 bits: positions far apart must not overflow.
    return std::abs(int64_t(x) - previousX) <= QEL_MULTI_CLICK_DISTANCE
        && std::abs(int64_t(y) - previousY) <= QEL_MULTI_CLICK_DISTANCE;
}

int32_t qelMediaSizeSetting(const char* name, int32_t defaultValue)
{
    // The size comes from a settings file; a window and its buffers of that size must be made.
    return qelGetIntSettingInRange(name, defaultValue, 1, 8192);
}

// Null restores the default maker. The previous maker is returned so that a caller can put it
// back.
qelWindowMaker qelSetWindowMaker(qelWindowMaker maker)
{
    qelWindowMaker previous = windowMaker;
    windowMaker = maker ? maker : &defaultMaker;
    return previous;
}

// The type is checked before the cast, so nil or any other non-window value gives null.
qelWindowBase* qelWindowOf(const qelValue& window)
{
    if (window.type() != QEL_WINDOW_TYPE)
        return nullptr;
    return window.objectAs<qelWindowBase>();
}

qelValue qelWindowValueFromHandle(uint32_t handle)
{
    if (qelTableObject* table = qelTableOf(windowTable))
        return table->get(qelMakeInt(int32_t(handle)));
    return qelNil;
}

// The window under creation wins for every handle, because during creation the new window's handle
// has not been returned or registered yet.
qelWindowBase* qelWindowFromHandle(uint32_t handle)
{
    if (windowUnderCreation)
        return windowUnderCreation;
    return qelWindowOf(qelWindowValueFromHandle(handle));
}

// Removing the last handle sets the table back to nil, and qelCreateMainWindow builds a new table
// at the next registration.
void qelForgetWindowHandle(uint32_t handle)
{
    qelTableObject* table = qelTableOf(windowTable);
    if (!table)
        return;
    table->remove(qelMakeInt(int32_t(handle)));
    if (table->count == 0)
        windowTable = qelNil;
}

qelWindowBase::~qelWindowBase()
{
    destroy();
}

// The parent argument is ignored. The creation rectangle is stored before anything can fail. Only
// the width, the height and the popup style reach the platform; x and y are only stored.
void qelWindowBase::create(
    const qelValue& title, uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h, const qelValue&)
{
    platform::WindowSystem* system = qelWindowSystem();
    createX = x;
    createY = y;
    createWidth = w;
    createHeight = h;
    platform::WindowParams params;
    if (qelStringObject* text = qelStringOf(title))
        params.title.assign(text->chars(), size_t(text->length()));
    params.fullscreen = (style & QEL_WS_POPUP) != 0;
    params.width = w;
    params.height = h;
    // The program's icon resource; without one the desktop shows its own. It is a content file
    // beside the cursors: one that is there but cannot be read is told by its name, as they are.
    std::string iconPath = qelProgramResourcePath(programIconId, "ico");
    if (std::optional<platform::CursorImage> icon = platform::readCursorFile(iconPath)) {
        params.iconArgb = std::move(icon->argb);
        params.iconWidth = icon->width;
        params.iconHeight = icon->height;
    } else if (platform::pathExists(iconPath)) {
        std::string message = "Cannot read icon resource: " + std::to_string(programIconId);
        qelFileError(message.c_str(), iconPath);
    }
    // Stays 0 without a window system, which is then reported like a window the platform refused.
    uint32_t created = 0;
    if (system) {
        // Set only around the platform call: messages delivered from inside create reach this
        // object through qelWindowFromHandle, and the global is cleared as soon as create returns.
        windowUnderCreation = this;
        created = system->window().create(
            params, [](platform::WindowHandle window, uint32_t id, uint64_t wParam, int64_t lParam) {
                return qelAppWindowProc(window, id, wParam, lParam);
            });
        windowUnderCreation = nullptr;
    }
    handle = created;
    if (!created)
        qelError("Cannot create window: " + title);
}

// Returns at once when there is no handle, so the destructor does nothing after an explicit
// destroy. The platform window is destroyed only if it is the one the window system holds; the
// handle is cleared in every case.
void qelWindowBase::destroy()
{
    if (!handle)
        return;
    if (platform::WindowSystem* system = qelWindowSystem()) {
        if (system->window().handle() == handle)
            system->window().destroy();
    }
    handle = 0;
}

// Example without MaximizeWindow, on a 1920 x 1080 screen with a 640 x 480 media area: the outer
// size is 640 x 480, x = (1920 - 640) / 2 = 640, y = (1080 - 480) / 2 = 300, and the media
// rectangle is (0, 0)-(640, 480). With MaximizeWindow the window covers the screen and the media
// rectangle starts at left 640, top 300.
void qelWindowBase::place(int32_t w, int32_t h)
{
    // The window manager draws the frame and the caption outside the client area, so the frame
    // sizes of the placement are 0 and the window's size is the media size.
    const int32_t frameX = 0;
    const int32_t frameY = 0;
    const int32_t caption = 0;
    width = w;
    height = h;
    int32_t screenWidth = qelScreenWidth();
    int32_t screenHeight = qelScreenHeight();
    if (!qelGetBoolSetting("MaximizeWindow", 0)) {
        int32_t outerWidth = w + 2 * frameX;
        int32_t outerHeight = h + caption + 2 * frameY;
        int32_t x = (screenWidth - outerWidth) / 2;
        int32_t y = (screenHeight - outerHeight) / 2;
        // When the media area is as wide as the screen, the window goes to the frame's negative
        // offsets so that the client area starts at the screen's edge.
        if (screenWidth == w) {
            x = -frameX;
            y = -(caption + frameY);
        }
        mediaTop = 0;
        mediaLeft = 0;
        mediaBottom = h;
        mediaRight = w;
        create(qelAppTitle(), QEL_WS_CLIPCHILDREN | QEL_WS_SYSMENU | QEL_WS_MINIMIZEBOX, x, y, outerWidth, outerHeight,
            qelNil);
    } else {
        mediaLeft = (screenWidth - w) / 2;
        mediaTop = (screenHeight - h) / 2;
        mediaRight = mediaLeft + w;
        mediaBottom = mediaTop + h;
        create(qelAppTitle(), QEL_WS_POPUP | QEL_WS_CLIPCHILDREN, 0, 0, screenWidth, screenHeight, qelNil);
    }
}

void qelWindowBase::onCreate()
{
    makeOffscreenBuffer();
    // The start event carries the current clock value as its time.
    qelEvent start = qelNullEvent(int32_t(qelClockNow()));
    start.type = QEL_START_EVENT;
    qelPostEvent(start);
}

void qelWindowBase::onDestroy()
{
    // Unlike onClose, which only posts the framework's quit event, this also posts the platform's
    // quit message.
    freeOffscreenBuffer();
    if (platform::WindowSystem* system = qelWindowSystem())
        system->pump().postQuit(0);
}

void qelWindowBase::onClose()
{
    qelPostQuit();
}

qelValue qelCreateMainWindow()
{
    // The value is made right after the maker, so it holds the object's reference during
    // placement. Only a window that got a handle goes into the table, which is created with size 4
    // at first use.
    qelWindowBase* window = windowMaker();
    qelValue value = qelMakeObjectValue(QEL_WINDOW_TYPE, window);
    window->place(qelMediaSizeSetting("MediaWidth", 640), qelMediaSizeSetting("MediaHeight", 480));
    if (window->handle) {
        if (windowTable.isNil())
            windowTable = qelTable(4, 100, 75);
        qelTableOf(windowTable)->put(qelMakeInt(int32_t(window->handle)), value);
    }
    return value;
}

void qelPlaceMainWindow(const qelValue& window)
{
    // Does nothing without a window object, a handle or a window system. Shows the window the
    // system holds, not one looked up by the object's handle.
    qelWindowBase* object = qelWindowOf(window);
    platform::WindowSystem* system = qelWindowSystem();
    if (object && object->handle && system)
        system->window().show();
}

void qelMinimizeMainWindow(const qelValue& window)
{
    qelWindowBase* object = qelWindowOf(window);
    platform::WindowSystem* system = qelWindowSystem();
    if (object && object->handle && system)
        system->window().minimize();
}

void qelDestroyMainWindow(const qelValue& window)
{
    // Only the platform window goes. The value and its table entry stay until
    // qelForgetWindowHandle removes the entry.
    if (qelWindowBase* object = qelWindowOf(window))
        object->destroy();
}
