/*
 * Draws pictures on the main window's port, grabs and copies areas of it, and asks it to repaint.
 * Each public function first fetches the port from qelMainPort and returns with no effect, or nil,
 * when there is none. A picture may be passed as an image value or as a resource name, which
 * pictureOf resolves; sizeFrom fills a zero width or height from the picture. qelShowImageArea
 * grabs the area before drawing, so its result holds what was shown there earlier. The two object
 * helpers take their rectangle from the object's left, top, width and height.
 */
#include "framework/display/WindowServices.h"

#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/WindowObject.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "platform/window/WindowSystem.h"

namespace {

// The picture itself, or the resource of that name; nil for anything else.
qelValue pictureOf(const qelValue& imageOrName)
{
    // An image passes through unchanged and a string is loaded as a resource; any other value, or
    // a name that does not load as an image, fails the callers' image-type test.
    if (imageOrName.type() == QEL_IMAGE_TYPE)
        return imageOrName;
    return imageOrName.isString() ? qelLoadResource(imageOrName) : qelValue();
}

// A width or height of 0 means the picture's own.
void sizeFrom(const qelValue& image, int32_t& width, int32_t& height)
{
    // Only an exact 0 is replaced; a negative size is passed on as given. A 0 by 50 request for a
    // 320 by 200 picture becomes 320 by 50.
    if (width == 0)
        width = qelWidth(image);
    if (height == 0)
        height = qelHeight(image);
}

} // namespace

void qelShowImageWithPalette(const qelValue& imageOrName, int32_t x, int32_t y, int32_t width, int32_t height)
{
    qelWindowObject* port = qelMainPort();
    qelValue image = pictureOf(imageOrName);
    if (!port || image.type() != QEL_IMAGE_TYPE)
        return;
    // Without this step a zero size would reach the port as 0 and select an empty area.
    sizeFrom(image, width, height);
    // Selecting the picture's palette also draws the picture as the screen's background.
    port->selectPalette(image, x, y, width, height);
}

void qelShowImageAt(
    const qelValue& imageOrName, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX, int32_t sourceY)
{
    qelWindowObject* port = qelMainPort();
    qelValue image = pictureOf(imageOrName);
    if (!port || image.type() != QEL_IMAGE_TYPE)
        return;
    sizeFrom(image, width, height);
    port->drawImage(image, x, y, sourceX, sourceY, width, height);
}

void qelShowImageStretched(const qelValue& imageOrName, int32_t x, int32_t y, int32_t width, int32_t height)
{
    qelWindowObject* port = qelMainPort();
    qelValue image = pictureOf(imageOrName);
    if (!port || image.type() != QEL_IMAGE_TYPE)
        return;
    // No sizeFrom call here: a width or height of 0 reaches stretchImage as given instead of
    // becoming the picture's size.
    port->stretchImage(image, x, y, width, height);
}

qelValue qelShowImageArea(const qelValue& imageOrName, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The grab comes before the drawing so that the saved picture holds the old contents. A width
    // of 0 draws the picture at its full width but gives a nil result, because the grab rejects
    // sizes of 0 or less.
    qelValue saved = qelGrabWindowImage(x, y, width, height);
    qelShowImageAt(imageOrName, x, y, width, height, 0, 0);
    return saved;
}

void qelRefreshWindowArea(int32_t x, int32_t y, int32_t width, int32_t height)
{
    qelWindowObject* port = qelMainPort();
    if (!port)
        return;
    // A zero width or height skips the invalidation; negative sizes are passed on.
    if (width != 0 && height != 0) {
        // Media coordinates: the media area's place in the window is added, the drawing origin not.
        int64_t left = int64_t(x) + port->mediaLeft;
        int64_t top = int64_t(y) + port->mediaTop;
        port->invalidateWindow({ platform::gfx::clampToInt(left), platform::gfx::clampToInt(top),
            platform::gfx::clampToInt(left + width), platform::gfx::clampToInt(top + height) });
    }
    // The update runs even when nothing was invalidated, so repaints that were already pending are
    // still carried out.
    port->update();
}

void qelShowWindowNow()
{
    qelWindowObject* port = qelMainPort();
    platform::WindowSystem* system = qelWindowSystem();
    // When the window is not open there is nothing to flush.
    if (!port || !system || !system->window().isOpen())
        return;
    // The update comes before the flush, so the flushed picture already holds the pending
    // repaints.
    port->update();
    system->window().flush();
}

qelValue qelGrabWindowImage(int32_t x, int32_t y, int32_t width, int32_t height)
{
    qelWindowObject* port = qelMainPort();
    // A size of 0 or less returns nil without asking the port.
    if (!port || width <= 0 || height <= 0)
        return qelValue();
    return port->grabImage(x, y, width, height);
}

void qelCopyWindowArea(const qelValue& image, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The picture and the size are not checked here; copyToImage receives them as given.
    if (qelWindowObject* port = qelMainPort())
        port->copyToImage(image, x, y, width, height);
}

void qelObjectRectIn(const qelValue& object, int32_t color)
{
    qelRectangle(qelLeft(object), qelTop(object), qelWidth(object), qelHeight(object), color);
}

qelValue qelGrabObjectImage(const qelValue& object)
{
    // An object of zero width or height gives nil, through qelGrabWindowImage.
    return qelGrabWindowImage(qelLeft(object), qelTop(object), qelWidth(object), qelHeight(object));
}
