#include "app/shell/MarkedText.h"

#include "app/shell/TrimBlanks.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"

#include <cstring>

qelValue shownMarkedText(const qelValue& item, bool& marked)
{
    qelValue text = qelValueToString(item);
    marked = text.isString() && qelCount(text) >= 2 && qelCharAt(text, 0) == '*' && qelCharAt(text, 1) == '*';
    if (marked)
        text = qelRight(text, -2);
    return text;
}

qelValue typedItemName(const qelValue& typed)
{
    qelValue name = trimShownBlanks(typed);
    const char* text = qelCString(name);
    // Blanks between the marks go with them: "** **x" would be "**x" again.
    while (*text == ' ' || *text == '\xA0' || std::strncmp(text, "**", 2) == 0)
        text += *text == ' ' || *text == '\xA0' ? 1 : 2;
    return qelStringValue(text);
}
