/*
 * Wraps platform cursor handles in cursor values and tracks the cursor on screen. Cursors loaded
 * from the program's cursor files own their handle, which is destroyed with the object. Standard
 * cursors from the window system are not owned and are never destroyed. qelSetCursor records the
 * current value and handle and calls the platform only when the switch allows it.
 * qelReleaseCursors drops the current value and makes the next qelSetCursor read the setting
 * again.
 */
#include "framework/display/Cursor.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/SystemPath.h"
#include "platform/window/WindowSystem.h"

#include <string>

namespace {

// Holding the current value keeps an owned cursor's handle alive while it is shown.
qelValue currentCursor;
uint32_t currentHandle = 0;
// -1 until the first qelSetCursor reads the setting; then 1 (apply every time) or 0 (apply
// changes only).
int32_t cacheSwitch = -1;

qelValue makeCursor(uint32_t handle, int32_t owned)
{
    // A zero handle is stored as nil, so handleOf gives 0 for it and the destructor has nothing to
    // destroy.
    qelValue handleValue = handle ? qelMakeInt(int32_t(handle)) : qelNil;
    return qelMakeObjectValue(QEL_CURSOR_TYPE, new qelCursorObject(handleValue, owned));
}

qelValue standardCursor(uint32_t id)
{
    platform::WindowSystem* system = qelWindowSystem();
    // Without a window system, the id itself serves as the handle.
    return makeCursor(system ? system->standardCursor(id) : id, 0);
}

uint32_t handleOf(const qelValue& cursor)
{
    if (cursor.type() != QEL_CURSOR_TYPE || !cursor.object())
        return 0;
    const qelValue& handle = cursor.objectAs<qelCursorObject>()->handle;
    return handle.type() == QEL_INT_TYPE ? uint32_t(handle.payload()) : 0;
}

} // namespace

qelCursorObject::~qelCursorObject()
{
    if (owned && handle.type() == QEL_INT_TYPE) {
        if (platform::WindowSystem* system = qelWindowSystem())
            system->destroyCursor(uint32_t(handle.payload()));
    }
}

// Example: the app directory "app" gives "app/cursors/101.ico" before systemPath converts it. An
// empty directory gives the relative path "cursors/101.ico".
std::string qelProgramResourcePath(int32_t id, const char* extension)
{
    std::string path;
    if (qelStringObject* folder = qelStringOf(qelAppDirectory()))
        path.assign(folder->chars(), size_t(folder->length()));
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return platform::systemPath(path + "cursors/" + std::to_string(id) + "." + extension);
}

qelValue qelCursorFromResource(int32_t id)
{
    // Only the low 16 bits name the file, so 65638 (0x10066) loads 102.cur.
    int32_t resource = id & 0xFFFF;
    std::string path = qelProgramResourcePath(resource, "cur");
    platform::WindowSystem* system = qelWindowSystem();
    uint32_t handle = system ? system->loadCursorFile(path) : 0;
    if (!handle) {
        // The program's cursors are content files: one missing or damaged is told by its name.
        std::string message = "Cannot find cursor resource: " + std::to_string(resource);
        qelFileError(message.c_str(), path);
        return makeCursor(0, 0);
    }
    // Owned, so releasing the cursor's last reference destroys the loaded handle.
    return makeCursor(handle, 1);
}

qelValue qelArrowCursor()
{
    return standardCursor(platform::IDC_ARROW);
}

qelValue qelIBeamCursor()
{
    return standardCursor(platform::IDC_IBEAM);
}

qelValue qelWaitCursor()
{
    return standardCursor(platform::IDC_WAIT);
}

qelValue qelSetCursor(const qelValue& cursor)
{
    qelValue previous = currentCursor;
    // Nil selects the arrow by its id directly.
    uint32_t handle = cursor.isNil() ? platform::IDC_ARROW : handleOf(cursor);
    if (cacheSwitch < 0)
        cacheSwitch = qelGetBoolSetting("DisableDrawingAttributeCaching", 0) ? 0 : 1;
    // With the switch at 1, every call reaches the platform. At 0, only a call with no current
    // cursor or with a changed handle does.
    bool apply = cacheSwitch == 1 || currentCursor.isNil() || handleOf(currentCursor) != handle;
    currentHandle = handle;
    if (apply) {
        if (platform::WindowSystem* system = qelWindowSystem())
            system->setCursor(handle);
    }
    currentCursor = cursor;
    return previous;
}

uint32_t qelCurrentCursorHandle()
{
    return currentHandle;
}

void qelReleaseCursors()
{
    currentCursor = qelNil;
    currentHandle = 0;
    cacheSwitch = -1;
}
