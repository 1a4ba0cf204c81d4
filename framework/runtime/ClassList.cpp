/*
 * Keeps a class list ordered by place as entries arrive, so the registration order is fixed
 * whatever order the initialisers run in; a lookup by name scans the list and makes the first
 * match.
 */
#include "framework/runtime/ClassList.h"

#include "framework/runtime/Environment.h"

#include <algorithm>
#include <cstring>

void qelClassList::add(const Entry& entry)
{
    // upper_bound finds the first entry of a greater place: with places 1, 2, 2, a new entry of
    // place 2 goes in at index 3.
    auto after = std::upper_bound(m_entries.begin(), m_entries.end(), entry.place,
        [](int32_t place, const Entry& other) { return place < other.place; });
    m_entries.insert(after, entry);
}

qelNamedObject* qelClassList::makePrototype(const char* name) const
{
    for (const Entry& entry : m_entries) {
        if (std::strcmp(entry.name, name) == 0)
            return entry.make();
    }
    return nullptr;
}

void qelClassList::registerPrototypes(qelEnvironment& environment) const
{
    for (const Entry& entry : m_entries)
        environment.registerClass(entry.make());
}

qelClassList& qelFrameworkControlClasses()
{
    // Made at its first use, so that registrations running before this file's initialisers
    // find it.
    static qelClassList list;
    return list;
}
