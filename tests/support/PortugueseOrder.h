#pragma once

// The order Portuguese is sorted by, as ICU's collation for Brazilian Portuguese gives it: the
// reference the tests compare the program's orders of names with. Texts are cp1252, as the
// program holds them; ICU's own converter reads them.

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

class PortugueseOrder {
public:
    PortugueseOrder()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_collator.reset(icu::Collator::createInstance(icu::Locale("pt", "BR"), status));
        m_converter = ucnv_open("windows-1252", &status);
        m_ready = U_SUCCESS(status) && m_collator && m_converter;
    }
    ~PortugueseOrder()
    {
        if (m_converter)
            ucnv_close(m_converter);
    }
    PortugueseOrder(const PortugueseOrder&) = delete;
    PortugueseOrder& operator=(const PortugueseOrder&) = delete;

    // Whether ICU gave the collator and the converter.
    bool ready() const { return m_ready; }

    // -1, 0 or 1 as A sorts before, alike or after B.
    int compare(const std::string& a, const std::string& b) const
    {
        UErrorCode status = U_ZERO_ERROR;
        UCollationResult order = m_collator->compare(unicode(a), unicode(b), status);
        return order == UCOL_LESS ? -1 : (order == UCOL_GREATER ? 1 : 0);
    }

    // The text in UTF-8, for messages.
    std::string utf8(const std::string& text) const
    {
        std::string out;
        unicode(text).toUTF8String(out);
        return out;
    }

private:
    icu::UnicodeString unicode(const std::string& text) const
    {
        icu::UnicodeString out;
        UErrorCode status = U_ZERO_ERROR;
        int32_t capacity = int32_t(text.size()) + 1;
        UChar* buffer = out.getBuffer(capacity);
        int32_t length = ucnv_toUChars(m_converter, buffer, capacity, text.data(), int32_t(text.size()), &status);
        out.releaseBuffer(U_SUCCESS(status) ? length : 0);
        return out;
    }

    std::unique_ptr<icu::Collator> m_collator;
    UConverter* m_converter { nullptr };
    bool m_ready { false };
};
