#pragma once

// Layers laid over the window's front buffer when it is presented, never drawn into it: what
// the program draws, and reads back from the front buffer, stays free of them; only the shown
// image carries them (the movie pictures over the media area, for one).
//
// Layers are process-wide and composed in the order of their rank, lowest first.

#include "platform/gfx/Surface.h"

namespace platform {

class PresentationLayer {
public:
    virtual ~PresentationLayer() = default;
    // Whether the layer has anything to draw now.
    virtual bool active() const = 0;
    // Draws over `shown` (a copy of the front buffer) and widens `dirty` by what it covers.
    virtual void compose(gfx::SurfaceView shown, gfx::Rect& dirty) = 0;
    // A layer that makes every pixel of an area from the pixel under it (a fade) names the area:
    // when nothing is composed below it, it makes the area straight from the front buffer with
    // composeFrom, and the area is not copied first. Empty (the default): compose only.
    virtual gfx::Rect replaces() const { return {}; }
    // Makes `shown` inside replaces() from `front`, widening `dirty` as compose does.
    virtual void composeFrom(const gfx::Surface& front, gfx::SurfaceView shown, gfx::Rect& dirty) { }
};

void addPresentationLayer(PresentationLayer* layer, int rank);
void removePresentationLayer(PresentationLayer* layer);

// Whether a layer has anything to draw: the front buffer is then shown with the layers over it.
bool presentationLayersActive();
// Makes `shown` (of the front buffer's size) the front buffer with the active layers over it,
// `dirty` widened as they say.
void composePresentationInto(const gfx::Surface& front, gfx::SurfaceView shown, gfx::Rect& dirty);
// The image to present for the front buffer: the front buffer itself while no layer is active,
// else a copy with the active layers over it (`dirty` widened as they say).
const gfx::Surface& composePresentation(const gfx::Surface& front, gfx::Rect& dirty);

} // namespace platform
