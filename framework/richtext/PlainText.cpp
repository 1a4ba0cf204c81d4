/*
 * Turns the parser's item list into a plain string, and a rich-text string into its plain text.
 * qelPlainTextOfRichText builds an RTF parse request, parses it, and passes the TextRuns it gets
 * back to qelPlainTextOfRuns.
 */
#include "framework/richtext/PlainText.h"

#include "framework/richtext/RtfParser.h"
#include "framework/richtext/TextView.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <string>

qelValue qelPlainTextOfRuns(const qelValue& textRuns)
{
    std::string text;
    qelListObject* items = qelListObjectOf(textRuns);
    // A value that is not a general list counts as empty and gives an empty string.
    int32_t count = items && items->kind() == QEL_GENERAL_LIST ? items->count : 0;
    for (int32_t i = 0; i < count; ++i) {
        const qelValue& item = items->cell(i);
        // Bare integers are layout codes; only the paragraph and tab codes add a character.
        if (item.type() == QEL_INT_TYPE) {
            if (item.payload() == QEL_RTF_PAR)
                text += '\n';
            else if (item.payload() == QEL_RTF_TAB)
                text += '\t';
            continue;
        }
        qelListObject* fields = qelListObjectOf(item);
        // An item needs at least a type and a value; shorter ones are skipped.
        if (!fields || fields->kind() != QEL_GENERAL_LIST || fields->count < 2)
            continue;
        const qelValue& value = fields->cell(1);
        switch (fields->cell(0).payload()) {
        case QEL_RTF_TEXT:
        case QEL_RTF_LINK:
        case QEL_RTF_STRUCK:
        case QEL_RTF_STRUCK_LINK:
            if (value.isString())
                text.append(qelCString(value), size_t(qelCount(value)));
            break;
        case QEL_RTF_CHAR:
            if (value.type() == QEL_INT_TYPE)
                text += char(value.payload() & 0xFF);
            break;
        default:
            break;
        }
    }
    return qelStringValueN(text.data(), int32_t(text.size()));
}

std::string qelPlainTextOfRichText(std::string_view richText)
{
    qelValue request = qelTable(4, 100, 75);
    qelPut(request, qelValue("Type"), qelValue("RTF"));
    qelPut(request, qelValue("Buffer"),
        qelRtfTextBuffer(qelStringValueN(richText.data(), int32_t(richText.size())), false));
    qelValue shown = qelPlainTextOfRuns(qelGet(qelParseRTF(request), qelValue("TextRuns")));
    // The copy is made by count, so zero bytes inside the text survive.
    return std::string(qelCString(shown), size_t(qelCount(shown)));
}
