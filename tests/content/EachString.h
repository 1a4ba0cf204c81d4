#pragma once

// Every string of a disk value, through its lists and tables: what the content checks read when
// they look for a word in whatever a reader may see.

#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <functional>
#include <string>

inline void eachString(const qelValue& value, const std::function<void(const std::string&)>& visit)
{
    if (value.isString()) {
        visit(std::string(qelCString(value), size_t(qelCount(value))));
    } else if (value.type() == QEL_LIST_TYPE) {
        for (int32_t i = 0; i < qelCount(value); ++i)
            eachString(qelGet(value, i), visit);
    } else if (qelTableObject* table = qelTableOf(value)) {
        for (int32_t slot = table->nextIndex(-1); slot >= 0; slot = table->nextIndex(slot))
            eachString(table->valueAt(slot), visit);
    }
}
