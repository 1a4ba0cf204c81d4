#include "app/atlas/records/DatabaseFiles.h"

#include "framework/runtime/ValuePrinter.h"

qelValue dbFieldKey(int32_t field)
{
    return qelValueToString(qelMakeInt(field));
}
