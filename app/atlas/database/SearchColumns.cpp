#include "app/atlas/database/SearchColumns.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"

bool criterionRowShown(const qelValue& row)
{
    return row.type() == QEL_LIST_TYPE && (qelCount(row) < 4 || !(qelGet(row, 3) == 0));
}

std::vector<int32_t> searchColumnRows(const qelValue& criteriaList)
{
    std::vector<int32_t> rows;
    if (criteriaList.type() != QEL_LIST_TYPE)
        return rows;
    for (int32_t i = 0; i < qelCount(criteriaList); ++i)
        if (criterionRowShown(qelGet(criteriaList, i)))
            rows.push_back(i);
    return rows;
}
