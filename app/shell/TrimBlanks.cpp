#include "app/shell/TrimBlanks.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"

namespace {

// The text without the leading and trailing characters `blank` answers true for.
template<typename Blank> qelValue trimmed(const qelValue& text, Blank blank)
{
    if (!text.isString())
        return qelValue("");
    const char* bytes = qelCString(text);
    int32_t begin = 0;
    int32_t end = qelCount(text);
    while (begin < end && blank(bytes[begin]))
        ++begin;
    while (end > begin && blank(bytes[end - 1]))
        --end;
    return qelStringValueN(bytes + begin, end - begin);
}

} // namespace

qelValue trimBlanks(const qelValue& text)
{
    return trimmed(text, [](char c) { return c == ' '; });
}

qelValue trimShownBlanks(const qelValue& text)
{
    return trimmed(text, [](char c) { return c == ' ' || c == '\xA0'; });
}
