/*
 * Parses the text notation into values: numbers, quoted strings, constants looked up in a table,
 * plain parenthesised lists, and parenthesised forms whose first word (table, rect, font, image,
 * date and so on) chooses how the body is built. Reader walks a character pointer passed by
 * reference, so each step leaves it just past what it consumed. Recursion runs from value to form
 * or listBody and back to value. The first error is reported through qelError and sets a flag that
 * every caller checks, so the read unwinds to nil without further messages. Forms, controls,
 * fonts, regions, dates and resources are built through the maker hooks.
 */
#include "framework/runtime/TextNotation.h"

#include "framework/runtime/CaseMap.h"
#include "framework/runtime/EncodingAccess.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/NumberText.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"
#include "framework/runtime/HexDigit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// A token holds at most 63 characters. A longer atom is cut there, and the rest of it is read as
// the next value.
constexpr size_t tokenLimit = 63;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the text (NUL) ends a token too.
bool isDelimiter(char c)
{
    return isBlank(c) || c == '(' || c == ')' || c == '"' || c == ';' || c == 0;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The enumerators follow keywordNames one for one, because keywordOf turns the matching index
// straight into a Keyword. The two lists must change together.
enum class Keyword {
    Table,
    List,
    IntList,
    Point,
    Rect,
    Rgb,
    Region,
    Form,
    Control,
    Font,
    Reference,
    Image,
    TextFile,
    File,
    Sound,
    SoundFile,
    Date,
    None,
};

// In the order they are tried.
constexpr const char* keywordNames[] = { "table", "list", "intlist", "point", "rect", "rgb", "region", "form",
    "control", "font", "reference", "image", "textfile", "file", "sound", "soundfile", "date" };

Keyword keywordOf(const char* token)
{
    for (size_t i = 0; i < std::size(keywordNames); ++i) {
        if (std::strcmp(token, keywordNames[i]) == 0)
            return Keyword(i);
    }
    return Keyword::None;
}

std::string display(const qelValue& value)
{
    return qelCString(qelValueToString(value));
}

// A double narrowed to a float; out of range gives the infinity of its sign.
float narrow(double d)
{
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return float(d);
}

// One Reader serves one top-level read: m_failed never resets. m_constants is held by reference,
// so the constants table must outlive the Reader.
class Reader {
public:
    // m_standard compares addresses, so only the very object that qelTextConstants answers lets
    // numbers bypass the lookup in atom. An equal copy does not.
    explicit Reader(const qelValue& constants)
        : m_constants(constants)
        , m_standard(&constants == &qelTextConstants())
    {
    }

    qelValue value(const char*& p);
    bool failed() const { return m_failed; }
    // A comment runs from ';' to the end of the line. The newline after it is then skipped as a
    // blank.
    static void skipBlanksAndComments(const char*& p)
    {
        for (;;) {
            if (isBlank(*p))
                ++p;
            else if (*p == ';')
                skipComment(p);
            else
                return;
        }
    }

private:
    // Only the first failure is reported. Later ones just keep the flag set, so the message a
    // caller sees names the first thing that went wrong.
    qelValue fail(const std::string& message)
    {
        if (!m_failed)
            qelError(message.c_str());
        m_failed = true;
        return qelNil;
    }
    static void skipComment(const char*& p)
    {
        while (*p && *p != '\n')
            ++p;
    }

    qelValue atom(const char*& p, const char* start);
    qelValue string(const char*& p);
    qelValue form(Keyword keyword, const char*& p, const char* open);
    qelValue listBody(const char*& p);
    qelValue tableBody(const char*& p);
    // The body read as a list, each element made an int; false after an error.
    bool intBody(const char*& p, std::vector<int32_t>& ints, qelValue& printed);
    bool intOf(const qelValue& v, int32_t& n);
    qelValue singleString(const char*& p, const char* open, const char* what, qelValue& name);
    qelValue region(const char*& p, const char* open);
    qelValue font(const char*& p);

    // m_token is shared by value and atom and is overwritten by every nested read. value takes the
    // keyword from it before it reads the body.
    const qelValue& m_constants;
    bool m_standard;
    bool m_failed { false };
    int32_t m_depth { 0 };
    char m_token[tokenLimit + 1];
};

qelValue Reader::value(const char*& p)
{
    // Error messages quote the text from start to its end, not just the token that failed.
    const char* start = p;
    for (;;) {
        char c = *p;
        if (c == 0)
            return fail(std::string("Malformed object representation: ") + start);
        if (isBlank(c)) {
            ++p;
            continue;
        }
        if (c == ';') {
            skipComment(p);
            continue;
        }
        if (c == '"') {
            ++p;
            return string(p);
        }
        if (c != '(')
            return atom(p, start);

        // The head word is peeked from just after "(" without moving p, and lowered, so "(Rect"
        // and "(rect" match. For a keyword, p skips "(" and the word. Otherwise p skips only "(",
        // so the word becomes the first element of a plain list: "(1 2)" is the list of 1 and 2.
        const char* open = p;
        size_t n = 0;
        while (n < tokenLimit && !isDelimiter(p[1 + n])) {
            m_token[n] = lowerAscii(p[1 + n]);
            ++n;
        }
        m_token[n] = 0;
        if (n == 0) {
            // A "(" right before a delimiter is dropped.
            ++p;
            continue;
        }
        // Why: each parenthesis costs stack; the nesting of real content is a handful deep.
        if (m_depth >= qelMaximumTextDepth)
            return fail(std::string("Malformed object representation: ") + start);
        ++m_depth;
        qelValue result;
        Keyword keyword = keywordOf(m_token);
        if (keyword != Keyword::None) {
            p += 1 + n;
            result = form(keyword, p, open);
        } else {
            ++p;
            result = listBody(p);
        }
        --m_depth;
        return m_failed ? qelNil : result;
    }
}

qelValue Reader::atom(const char*& p, const char* start)
{
    // The first character is taken as it is (it may be ")"); the following ones are lowered.
    size_t n = 1;
    m_token[0] = *p;
    while (n < tokenLimit && !isDelimiter(p[n])) {
        m_token[n] = lowerAscii(p[n]);
        ++n;
    }
    m_token[n] = 0;
    p += n;

    // No standard constant begins like a number, so numbers skip the table there.
    char first = m_token[0];
    bool numeric = (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
    // With any constants table other than the standard one, numeric tokens are looked up first, so
    // a key such as "1" in that table wins over the number.
    if (!(m_standard && numeric) && m_constants.type() == QEL_TABLE_TYPE) {
        // The lookup key is lowered with the full case map, first character included, so constants
        // match in any case.
        char lowered[tokenLimit + 1];
        for (size_t i = 0; i < n; ++i)
            lowered[i] = char(qelLowerCaseMap[uint8_t(m_token[i])]);
        qelValue found;
        if (qelEncodingAccess::tableFind(m_constants, qelStringValueN(lowered, int32_t(n)), found))
            return found;
    }
    const char* end = nullptr;
    // Only a token containing '.' is tried as a float. A number counts only when its parse uses
    // the whole token; a token whose parse stops short of its end becomes an undefined constant.
    if (std::memchr(m_token, '.', n)) {
        double d = qelTextToFloat(m_token, &end);
        if (end == m_token + n)
            return qelMakeFloat(narrow(d));
    }
    int32_t i = qelTextToInt(m_token, &end);
    if (end == m_token + n)
        return qelMakeInt(i);
    return fail(std::string("Undefined constant: '") + m_token + "' while parsing " + start);
}

// Called with p just past the opening quote. Runs of plain characters are copied at once and each
// backslash escape is handled in turn, leaving p past the closing quote.
qelValue Reader::string(const char*& p)
{
    const char* after = p;
    std::string text;
    auto unterminated = [&] { return fail(std::string("Unterminated string constant: ") + after); };
    for (;;) {
        const char* run = p;
        while (*p && *p != '"' && *p != '\\')
            ++p;
        text.append(run, size_t(p - run));
        if (*p == 0)
            return unterminated();
        if (*p == '"') {
            ++p;
            return text.empty() ? qelEmptyString() : qelStringValueN(text.data(), int32_t(text.size()));
        }
        // A backslash: the text's end inside an escape ends the literal, never the reading of
        // what lies past the text.
        char e = p[1];
        switch (e) {
        case 0:
            return unterminated();
        case '"':
        case '\\':
            text += e;
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        // Exactly two hex digits follow: "\x41" gives 4 * 16 + 1 = 65. The test of p[2] comes
        // first, so p[3] is never read past the NUL.
        case 'x': {
            if (p[2] == 0 || p[3] == 0)
                return unterminated();
            int high = qelHexDigitValue(p[2]), low = qelHexDigitValue(p[3]);
            if (high < 0 || low < 0)
                return fail(std::string("Bad character code in string: \\x") + p[2] + p[3]);
            text += char(high * 16 + low);
            p += 4;
            continue;
        }
        default:
            return fail(std::string("Invalid string escape code: '\\") + e + "'");
        }
        // A two-character escape advances past both characters here; the \x case advanced four
        // characters above.
        p += 2;
    }
}

// Called with p just past the "(" and any head word. Elements are read until the matching ")",
// which is consumed. If the text ends first, the read fails rather than giving a short list.
qelValue Reader::listBody(const char*& p)
{
    const char* body = p;
    qelValue list = qelEncodingAccess::makeList(4, 5);
    for (;;) {
        skipBlanksAndComments(p);
        if (*p == 0)
            return fail(std::string("Unterminated list: ") + body);
        if (*p == ')') {
            ++p;
            return list;
        }
        qelValue item = value(p);
        if (m_failed)
            return qelNil;
        qelEncodingAccess::append(list, item);
    }
}

// Each entry is "(key value)", where key and value may be any values, nested forms included. An
// entry with only a key fails, because its ")" is then read as an atom, which is no constant and
// no number.
qelValue Reader::tableBody(const char*& p)
{
    const char* body = p;
    qelValue table = qelEncodingAccess::makeTable(4);
    for (;;) {
        skipBlanksAndComments(p);
        char c = *p;
        if (c == 0)
            return fail(std::string("Unterminated table") + body);
        if (c == ')') {
            ++p;
            return table;
        }
        if (c != '(')
            return fail(std::string("Bad table syntax: ") + body);
        ++p;
        qelValue key = value(p);
        if (m_failed)
            return qelNil;
        qelValue item = value(p);
        if (m_failed)
            return qelNil;
        // Whatever else the entry holds, up to its ")", is ignored.
        while (*p && *p != ')')
            ++p;
        // This skip does not count parentheses, so the extras must not nest: their first ")" would
        // end the entry, and the next ")" would close the table.
        if (*p == 0)
            return fail(std::string("Unterminated table") + body);
        ++p;
        qelEncodingAccess::put(table, key, item);
    }
}

// Booleans and ints give their payload. Floats are truncated toward zero and saturated: 2.9 gives
// 2, -2.9 gives -2, 3e9 gives 2147483647 and NaN gives 0. Strings go through qelTextToInt. Any
// other type sets the flag directly, so the argument error is the only message.
bool Reader::intOf(const qelValue& v, int32_t& n)
{
    switch (v.type()) {
    case QEL_BOOLEAN_TYPE:
    case QEL_INT_TYPE:
        n = v.payload();
        return true;
    case QEL_FLOAT_TYPE: {
        double d = std::trunc(double(v.floatPayload()));
        if (std::isnan(d))
            n = 0;
        else if (d >= 2147483647.0)
            n = std::numeric_limits<int32_t>::max();
        else if (d <= -2147483648.0)
            n = std::numeric_limits<int32_t>::min();
        else
            n = int32_t(d);
        return true;
    }
    case QEL_STRING_TYPE:
        n = qelTextToInt(qelCString(v));
        return true;
    default:
        qelArgTypeError("qelIntValue(numberOrString)", 1);
        m_failed = true;
        return false;
    }
}

// On success, printed is a new int list of the same numbers, which the int forms answer or quote
// in their errors. On failure, ints may be only partly filled.
bool Reader::intBody(const char*& p, std::vector<int32_t>& ints, qelValue& printed)
{
    qelValue list = listBody(p);
    if (m_failed)
        return false;
    int32_t count = qelEncodingAccess::listCount(list);
    ints.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        if (!intOf(qelEncodingAccess::elementAt(list, i), ints[size_t(i)]))
            return false;
    }
    printed = qelEncodingAccess::makeList(count, 3);
    qelEncodingAccess::setInts(printed, ints.data(), count);
    return true;
}

// The body must be exactly one string, as in (image "fundo.bmp"). The string is answered and also
// left in name.
qelValue Reader::singleString(const char*& p, const char* open, const char* what, qelValue& name)
{
    qelValue list = listBody(p);
    if (m_failed)
        return qelNil;
    if (qelEncodingAccess::listCount(list) != 1)
        return fail(std::string("Malformed object representation: ") + open);
    name = qelEncodingAccess::elementAt(list, 0);
    if (!name.isString())
        return fail(std::string(what) + " argument must be a string: " + open);
    return name;
}

// Each point is a list of at least two numbers, x then y; further elements are ignored. An empty
// body gives the region 0, 0, 0, 0.
qelValue Reader::region(const char*& p, const char* open)
{
    qelValue list = listBody(p);
    if (m_failed)
        return qelNil;
    int32_t count = qelEncodingAccess::listCount(list);
    if (count == 0)
        return qelMakers().regionValue(0, 0, 0, 0);
    // Two slots beyond the points hold a copy of the first point, which closes the outline.
    std::vector<int32_t> xy(size_t(count) * 2 + 2);
    for (int32_t i = 0; i < count; ++i) {
        qelValue point = qelEncodingAccess::elementAt(list, i);
        if (point.type() != QEL_LIST_TYPE || qelEncodingAccess::listCount(point) < 2)
            return fail(std::string("Malformed object representation: ") + open);
        if (!intOf(qelEncodingAccess::elementAt(point, 0), xy[size_t(2 * i)])
            || !intOf(qelEncodingAccess::elementAt(point, 1), xy[size_t(2 * i + 1)]))
            return qelNil;
    }
    xy[size_t(2 * count)] = xy[0];
    xy[size_t(2 * count + 1)] = xy[1];
    // The box is the smallest and largest x and y of the points themselves.
    int32_t left = xy[0], right = xy[0], top = xy[1], bottom = xy[1];
    for (int32_t i = 1; i < count; ++i) {
        left = std::min(left, xy[size_t(2 * i)]);
        right = std::max(right, xy[size_t(2 * i)]);
        top = std::min(top, xy[size_t(2 * i + 1)]);
        bottom = std::max(bottom, xy[size_t(2 * i + 1)]);
    }
    // For example, ((0 0) (10 0) (5 8)) gives the box 0, 0 to 10, 8 and four points, the last a
    // repeat of (0 0).
    return qelMakers().polygonValue(left, top, right, bottom, xy.data(), count + 1);
}

// The body is a name, a size and an optional style, as in (font "Sans" 12 bold), where the bare
// word bold reads as the constant 2. Strings "bold" and "italic" in any case give 2 and 1, and any
// other string gives 0. The style is checked before the size, so a bad style is reported first.
qelValue Reader::font(const char*& p)
{
    qelValue list = listBody(p);
    if (m_failed)
        return qelNil;
    int32_t count = qelEncodingAccess::listCount(list);
    if (count < 2)
        return fail("Cannot read font name (string expected): " + display(list));
    int32_t style = 0;
    if (count >= 3) {
        qelValue third = qelEncodingAccess::elementAt(list, 2);
        if (third.type() == QEL_INT_TYPE) {
            style = third.payload();
        } else if (third.isString()) {
            qelValue lowered = qelLowerCase(third);
            style = lowered == "bold" ? 2 : lowered == "italic" ? 1 : 0;
        } else {
            return fail("Bad font description: " + display(list));
        }
    }
    int32_t size;
    if (!intOf(qelEncodingAccess::elementAt(list, 1), size))
        return qelNil;
    return qelMakers().fontValue(qelEncodingAccess::elementAt(list, 0), size, style);
}

// 32-bit wrap-around sums, as the stored fields are 32-bit.
int32_t wrapAdd(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}

qelValue Reader::form(Keyword keyword, const char*& p, const char* open)
{
    qelMakerHooks& makers = qelMakers();
    std::vector<int32_t> ints;
    qelValue printed;
    qelValue name;
    switch (keyword) {
    case Keyword::Table:
        return tableBody(p);
    case Keyword::List:
        return listBody(p);
    case Keyword::IntList:
        return intBody(p, ints, printed) ? printed : qelNil;
    case Keyword::Point:
        if (!intBody(p, ints, printed))
            return qelNil;
        if (ints.size() != 2)
            return fail("Cannot read point (two INTS expected) " + display(printed));
        // A point is a region whose two corners are the same.
        return makers.regionValue(ints[0], ints[1], ints[0], ints[1]);
    case Keyword::Rect:
        if (!intBody(p, ints, printed))
            return qelNil;
        if (ints.size() != 4)
            return fail("Cannot read rectangle (four INTS expected) " + display(printed));
        // rect takes left, top, width and height: (rect 10 20 30 40) gives the region 10, 20 to
        // 40, 60.
        return makers.regionValue(ints[0], ints[1], wrapAdd(ints[0], ints[2]), wrapAdd(ints[1], ints[3]));
    case Keyword::Rgb:
        if (!intBody(p, ints, printed))
            return qelNil;
        if (ints.size() != 3)
            return fail("Cannot read colour description (expecting list of 3 INTs): " + display(printed));
        // The parts pack as first + second * 256 + third * 65536, with no range check: (rgb 1 2 3)
        // gives 197121, and a part above 255 carries into the next.
        return qelMakeInt(int32_t(uint32_t(ints[0]) + uint32_t(ints[1]) * 256u + uint32_t(ints[2]) * 65536u));
    case Keyword::Region:
        return region(p, open);
    case Keyword::Form:
    case Keyword::Control: {
        qelValue table = tableBody(p);
        if (m_failed)
            return qelNil;
        return keyword == Keyword::Form ? makers.makeFormFromData(table) : makers.makeControl(table);
    }
    case Keyword::Font:
        return font(p);
    case Keyword::Reference:
        singleString(p, open, "Reference", name);
        return m_failed ? qelNil : makers.makeReference(name);
    case Keyword::Image:
        singleString(p, open, "Image", name);
        return m_failed ? qelNil : makers.loadImageResource(name);
    case Keyword::TextFile:
    case Keyword::File:
        singleString(p, open, "File", name);
        // The flag is true for textfile and false for file.
        return m_failed ? qelNil : makers.loadFileBuffer(name, keyword == Keyword::TextFile);
    case Keyword::Sound:
    case Keyword::SoundFile:
        singleString(p, open, "Sound", name);
        // The flag is true for sound and false for soundfile.
        return m_failed ? qelNil : makers.loadSoundResource(name, keyword == Keyword::Sound);
    case Keyword::Date: {
        qelValue table = tableBody(p);
        if (m_failed)
            return qelNil;
        qelValue year;
        // The table must hold a "Year" entry. The maker deals with the other entries.
        if (!qelEncodingAccess::tableFind(table, qelStringValue("Year"), year))
            return fail("Date must specify a year: " + display(table));
        return makers.dateFromTable(table);
    }
    // Never reached, because value calls form only with a keyword that matched.
    case Keyword::None:
        break;
    }
    return qelNil;
}

// Keys are lower case because atom lowers every token before the lookup. bold and italic equal the
// styles that font gives the words "bold" and "italic". underline and doubleunderline take further
// distinct bits.
qelValue buildConstants()
{
    struct Entry {
        const char* name;
        qelValue value;
    };
    const Entry entries[] = {
        { "nil", qelNil },
        { "true", qelTrue },
        { "false", qelFalse },
        { "bold", qelMakeInt(2) },
        { "italic", qelMakeInt(1) },
        { "underline", qelMakeInt(4) },
        { "doubleunderline", qelMakeInt(8) },
        { "black", qelMakeInt(1) },
        { "white", qelMakeInt(0xFFFFFF) },
        { "gray", qelMakeInt(0x808080) },
        { "blue", qelMakeInt(0xFF0000) },
        { "green", qelMakeInt(0x00FF00) },
        { "red", qelMakeInt(0x0000FF) },
        { "yellow", qelMakeInt(0x00FFFF) },
        { "cyan", qelMakeInt(0xFFFF00) },
        { "magenta", qelMakeInt(0xFF00FF) },
    };
    qelValue table = qelEncodingAccess::makeTable(4);
    for (const Entry& entry : entries)
        qelEncodingAccess::put(table, qelStringValue(entry.name), entry.value);
    return table;
}

} // namespace

const qelValue& qelTextConstants()
{
    // Built once, on first use. The same object is answered every time, which Reader relies on to
    // recognise the standard table by its address.
    static const qelValue constants = buildConstants();
    return constants;
}

// position is advanced past the value read, so successive calls read successive values. Any error
// answers nil, and the error has already been reported.
qelValue qelReadValue(const char*& position, const qelValue& constants)
{
    Reader reader(constants);
    qelValue result = reader.value(position);
    return reader.failed() ? qelNil : result;
}

qelValue qelDecodeString(const qelValue& stringOrBuf, const qelValue& constants)
{
    if (qelStringObject* s = qelStringOf(stringOrBuf)) {
        const char* p = s->chars();
        return qelReadValue(p, constants);
    }
    if (stringOrBuf.type() == QEL_BUFFER_TYPE) {
        // The reader stops only at a NUL: the bytes are read from a terminated copy.
        const uint8_t* data = qelEncodingAccess::bufferData(stringOrBuf);
        int32_t length = qelEncodingAccess::bufferLength(stringOrBuf);
        // A buffer without data reads as empty text, which fails as a malformed object
        // representation.
        std::string text(data ? reinterpret_cast<const char*>(data) : "", data ? size_t(length) : 0);
        const char* p = text.c_str();
        return qelReadValue(p, constants);
    }
    // Anything other than a string or a buffer is an argument error and answers nil.
    qelArgTypeError("qelDecodeString(stringOrBuf)", 1);
    return qelNil;
}

qelValue qelDecodeText(const qelValue& stringOrBuf)
{
    return qelDecodeString(stringOrBuf, qelTextConstants());
}

qelValue qelDecodeTextWhole(const qelValue& buffer)
{
    if (buffer.type() != QEL_BUFFER_TYPE) {
        qelArgTypeError("qelDecodeTextWhole(buffer)", 1);
        return qelNil;
    }
    const uint8_t* data = qelEncodingAccess::bufferData(buffer);
    int32_t length = qelEncodingAccess::bufferLength(buffer);
    std::string text(data ? reinterpret_cast<const char*>(data) : "", data ? size_t(length) : 0);
    const char* p = text.c_str();
    // end marks the buffer's true length. A NUL inside the bytes stops the reader early and is
    // then caught by the comparison below.
    const char* end = p + text.size();
    Reader reader(qelTextConstants());
    qelValue result = reader.value(p);
    if (reader.failed())
        return qelNil;
    // A file of one value ends with it (blanks and comments aside): anything after it, a NUL
    // among it, means the file is not what was written, though it begins like one.
    Reader::skipBlanksAndComments(p);
    if (p != end) {
        qelError("Text follows the value");
        return qelNil;
    }
    return result;
}
