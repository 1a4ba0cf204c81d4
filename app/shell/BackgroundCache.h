#pragma once

// The menu-bar screens' backgrounds, kept decoded while the program runs: a person goes back and
// forth between the main menu, a section's home and its pages, and each of those full-screen
// pictures would otherwise be read and decoded again at every visit.
//
// The cache holds the last `capacity` pictures used, by media folder and name; the least
// recently used one goes when a new one comes. The pictures are shared: a screen draws them and
// never changes them.

#include "framework/runtime/Value.h"

#include <cstddef>
#include <vector>

class BackgroundCache {
public:
    // Why 8: a 640 x 480 background at 24 bits is about 0.9 MB of file bytes and 0.9 MB decoded,
    // so the cache stays under about 15 MB, and 8 covers the main menu, a section's home and the
    // pages a visit moves between.
    static constexpr size_t capacity = 8;

    static BackgroundCache& instance();

    // The picture the name stands for in the current media folder: the kept one, or loaded (and
    // kept when it is a picture).
    qelValue load(const qelValue& name);
    // Lets every picture go (the program's exit, before the framework goes).
    void release();

    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        qelValue key;
        qelValue image;
    };
    // Most recently used first.
    std::vector<Entry> m_entries;
};
