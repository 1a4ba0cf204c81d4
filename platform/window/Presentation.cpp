/*
 * Composes the registered presentation layers over the front buffer into the picture the window
 * shows, keeping the layers in a process-wide list ordered by rank. When no layer is active the
 * front buffer itself is returned. Otherwise the front is copied into one shared scratch surface,
 * and each active layer draws over it, lowest rank first.
 */
#include "platform/window/Presentation.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

    struct Entry {
        PresentationLayer* layer;
        int rank;
    };

    std::vector<Entry>& layers()
    {
        static std::vector<Entry> entries;
        return entries;
    }

    gfx::Surface& scratch()
    {
        static gfx::Surface surface;
        return surface;
    }

} // namespace

void addPresentationLayer(PresentationLayer* layer, int rank)
{
    // Removing first means a second add moves the layer instead of listing it twice; inserting
    // before the first higher rank puts a new rank 2 after existing rank 2s.
    removePresentationLayer(layer);
    auto& entries = layers();
    auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.rank > rank; });
    entries.insert(at, { layer, rank });
}

void removePresentationLayer(PresentationLayer* layer)
{
    std::erase_if(layers(), [&](const Entry& e) { return e.layer == layer; });
}

namespace {

    std::vector<Entry>::iterator firstActive()
    {
        auto& entries = layers();
        return std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.layer->active(); });
    }

} // namespace

bool presentationLayersActive()
{
    return firstActive() != layers().end();
}

void composePresentationInto(const gfx::Surface& front, gfx::SurfaceView shown, gfx::Rect& dirty)
{
    auto& entries = layers();
    auto first = firstActive();
    // The lowest active layer may make its area from the front buffer itself: the copy leaves
    // that area out (a fade would otherwise copy the whole picture only to overwrite it).
    gfx::Rect replaced = first == entries.end() ? gfx::Rect {} : first->layer->replaces().intersected(front.bounds());
    for (int y = 0; y < front.height(); ++y) {
        const uint32_t* from = front.row(y);
        uint32_t* into = shown.row(y);
        if (y < replaced.top || y >= replaced.bottom) {
            std::copy(from, from + front.width(), into);
            continue;
        }
        // A row crossing the replaced area copies only the columns beside it: with replaced
        // 100..300 in a 640-wide row, columns 0..99 and 300..639.
        std::copy(from, from + replaced.left, into);
        std::copy(from + replaced.right, from + front.width(), into + replaced.right);
    }
    for (auto e = first; e != entries.end(); ++e) {
        if (!e->layer->active())
            continue;
        // Only the layer whose area was left uncopied reads the front buffer; with an empty area
        // the copy was whole.
        if (e == first && !replaced.isEmpty())
            e->layer->composeFrom(front, shown, dirty);
        else
            e->layer->compose(shown, dirty);
    }
    dirty = dirty.intersected(shown.bounds());
}

const gfx::Surface& composePresentation(const gfx::Surface& front, gfx::Rect& dirty)
{
    if (!presentationLayersActive())
        return front;
    gfx::Surface& shown = scratch();
    // The scratch surface is reallocated only on a size change, so a returned reference is
    // overwritten by the next composition.
    if (shown.width() != front.width() || shown.height() != front.height())
        shown = gfx::Surface(front.width(), front.height());
    composePresentationInto(front, shown.view(), dirty);
    return shown;
}

} // namespace platform
