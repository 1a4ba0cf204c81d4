/*
 * Walks the bytes of one encoded list with a bounds-checked cursor and fills one element per
 * top-level entry: strings become views into the caller's bytes, and integers are kept as values.
 * The small readers (byte, int16, int32, skip) each check the remaining length before moving
 * m_position. value dispatches on a tag byte and steps over floats, booleans, buffers and nested
 * lists without recording them. qelReadEncodedList empties the vector on any failure, so a caller
 * never sees a half-filled list.
 */
#include "framework/runtime/EncodedList.h"

#include "framework/runtime/Encoding.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Value.h"

namespace {

// Why: records nest lists of pictures and the like a level or two deep; deeper nesting is left to
// the decoder, which has its own limit.
constexpr int maximumDepth = 8;

// Does not own the bytes; m_position only moves forward and never passes m_size, which every read
// checks first.
class ListReader {
public:
    ListReader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool topList(std::vector<qelEncodedElement>& elements)
    {
        int32_t count;
        int32_t kind;
        // Why: every element takes at least a byte (four in an int-list); a count the bytes cannot
        // hold is damage, and must not size the element list.
        if (!listHead(count, kind) || !has(kind == QEL_INT_LIST ? int64_t(count) * 4 : count))
            return false;
        elements.assign(size_t(count), {});
        for (qelEncodedElement& element : elements) {
            int32_t n;
            // In an int list each element is a bare four-byte integer with no tag; in any other
            // list each element carries its own tag and is read at depth 0. Elements that are
            // neither strings nor integers keep both flags false.
            if (kind == QEL_INT_LIST ? !(int32(n) && number(n, &element)) : !value(0, &element))
                return false;
        }
        return true;
    }

private:
    // Since m_position never exceeds m_size, the subtraction cannot wrap; a negative n, such as a
    // corrupt length, is refused.
    bool has(int64_t n) const { return n >= 0 && n <= int64_t(m_size - m_position); }
    bool skip(int64_t n)
    {
        if (!has(n))
            return false;
        m_position += size_t(n);
        return true;
    }
    bool byte(int32_t& n)
    {
        if (!has(1))
            return false;
        n = m_data[m_position++];
        return true;
    }
    // A signed 16-bit number, as the medium integer tag holds it.
    bool int16(int32_t& n)
    {
        if (!has(2))
            return false;
        // The low byte comes first and the result is sign-extended, so bytes FF FF give -1.
        n = int16_t(uint16_t(m_data[m_position] | m_data[m_position + 1] << 8));
        m_position += 2;
        return true;
    }
    bool int32(int32_t& n)
    {
        if (!has(4))
            return false;
        const uint8_t* p = m_data + m_position;
        n = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        m_position += 4;
        return true;
    }

    // A list's type byte, count and kind; false for any other value.
    bool listHead(int32_t& count, int32_t& kind)
    {
        int32_t type;
        if (!byte(type))
            return false;
        if (type == qelTagShortList) {
            kind = QEL_GENERAL_LIST;
            return byte(count);
        }
        // The short form has a one-byte count (0 to 255) and no kind byte; the long form needs a
        // four-byte count that is not negative, followed by the kind byte.
        return type == QEL_LIST_TYPE && int32(count) && byte(kind) && count >= 0;
    }

    bool text(int32_t length, qelEncodedElement* element)
    {
        if (length < 0 || !has(length))
            return false;
        if (element) {
            element->isString = true;
            // The view points into the caller's bytes and stays valid only as long as they do.
            element->text = std::string_view(reinterpret_cast<const char*>(m_data + m_position), size_t(length));
        }
        m_position += size_t(length);
        return true;
    }

    static bool number(int32_t n, qelEncodedElement* element)
    {
        if (element) {
            element->isInt = true;
            element->number = n;
        }
        return true;
    }

    bool value(int depth, qelEncodedElement* element)
    {
        int32_t type;
        int32_t n;
        if (!byte(type))
            return false;
        switch (type) {
        case 0x00:
        case qelTagTrue:
        case qelTagFalse:
            return true;
        case QEL_BOOLEAN_TYPE:
        case QEL_FLOAT_TYPE:
            return skip(4);
        case QEL_INT_TYPE:
            return int32(n) && number(n, element);
        case qelTagSmallInt:
            // The byte is read as signed, so 0xFE gives -2.
            return byte(n) && number(int8_t(n), element);
        case qelTagMediumInt:
            return int16(n) && number(n, element);
        case QEL_STRING_TYPE:
            return int32(n) && text(n, element);
        case qelTagShortString:
            return byte(n) && text(n, element);
        case QEL_BUFFER_TYPE:
            return int32(n) && n >= 0 && skip(n);
        case QEL_LIST_TYPE:
        case qelTagShortList: {
            // The top list's elements are read at depth 0, so a list met at depth 7 is refused: at
            // most seven lists nest below the top.
            if (depth + 1 >= maximumDepth)
                return false;
            // Steps back onto the tag byte so listHead can read it again and tell the short form
            // from the long.
            --m_position;
            int32_t count;
            int32_t kind;
            if (!listHead(count, kind))
                return false;
            if (kind == QEL_INT_LIST)
                return skip(int64_t(count) * 4);
            for (int32_t i = 0; i < count; ++i)
                if (!value(depth + 1, nullptr))
                    return false;
            return true;
        }
        default:
            return false;
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_position { 0 };
};

} // namespace

bool qelReadEncodedList(const uint8_t* data, size_t size, std::vector<qelEncodedElement>& elements)
{
    elements.clear();
    ListReader reader(data, size);
    if (reader.topList(elements))
        return true;
    // Elements filled before the failure are dropped, so the caller gets an empty vector along
    // with false.
    elements.clear();
    return false;
}
