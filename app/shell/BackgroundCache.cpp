/*
 * Keeps decoded backgrounds in a vector, most recently used first, keyed by media folder and name.
 * A hit moves to the front. A miss is loaded and put at the front, and when the vector is full the
 * last entry goes.
 */
#include "app/shell/BackgroundCache.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/Resource.h"

#include <iterator>

BackgroundCache& BackgroundCache::instance()
{
    static BackgroundCache cache;
    return cache;
}

qelValue BackgroundCache::load(const qelValue& name)
{
    // The same name in another media folder (another disc) is another picture.
    qelValue key = qelMediaPath() + "|" + name;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key == key) {
            Entry found = m_entries[i];
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
            m_entries.insert(m_entries.begin(), found);
            return found.image;
        }
    }
    qelValue image = qelLoadImageResource(name);
    // A result that is not a picture is returned without being kept, so the next call tries to
    // load it again.
    if (image.type() != QEL_IMAGE_TYPE)
        return image;
    if (m_entries.size() >= capacity)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), Entry { key, image });
    return image;
}

void BackgroundCache::release()
{
    m_entries.clear();
}
