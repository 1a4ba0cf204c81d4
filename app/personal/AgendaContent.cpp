/*
 * Chooses where a year's almanac content comes from. open clears everything, then compute tries to
 * build the year's records, holidays and icons from the disk's rules. When there are no rules, or
 * the rules are for the year asked, the disk's archive, holidays and icons are used as they stand.
 * element reads a day's record element from whichever records were chosen.
 */
#include "app/personal/AgendaContent.h"

#include "app/personal/AgendaCalendar.h"
#include "app/personal/AgendaFile.h"
#include "app/personal/records/AgendaRecords.h"
#include "app/personal/records/AgendaYearContent.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextNotation.h"

#include <optional>
#include <string>

namespace {

// The disk's rules, located as the content archive is; nothing when the file is missing. A file
// that is there but does not read as rules is told as every damaged content file is.
std::optional<AgendaRules> diskRules()
{
    // A missing file or a buffer that does not load means no rules, so open falls back to the
    // disk's content without an error.
    qelValue path = qelLocateFile(qelValue("agregras"), qelValue("tbl"));
    if (!qelLocatedFileExists(path))
        return std::nullopt;
    qelFileErrorScope aboutFile(qelPlatformPath(path));
    qelValue buffer = qelLoadFileBuffer(path, 0);
    if (buffer.isNil())
        return std::nullopt;
    std::string error;
    // A decoding failure is raised with the parser's own message, under the file's error scope.
    std::optional<AgendaRules> rules = agendaRulesOf(qelDecodeTextWhole(buffer), error);
    if (!rules)
        qelError(error.c_str());
    return rules;
}

} // namespace

void AgendaContent::open(int32_t year, const qelValue& archive, const qelValue& diskHolidays, const qelValue& diskIcons)
{
    close();
    m_archive = archive;
    if (compute(year, diskIcons))
        return;
    m_records = m_archive;
    m_holidays = diskHolidays;
    m_icons = diskIcons;
}

bool AgendaContent::compute(int32_t year, const qelValue& diskIcons)
{
    std::optional<AgendaRules> rules = diskRules();
    // false tells open to keep the disk's content. true means the three members were set here,
    // even when no year content can be built below.
    if (!rules || rules->year == year)
        return false;
    m_records = qelMakeList(agendaRecordCount, 100, QEL_GENERAL_LIST);
    m_holidays = qelMakeList(16, 100, QEL_GENERAL_LIST);
    m_icons = qelTable(4, 100, 75);
    // The icons' mask and their place in a day's cell are the disk's.
    for (const char* key : { agendarecord::iconMaskKey, agendarecord::iconXKey, agendarecord::iconYKey }) {
        if (diskIcons.type() == QEL_TABLE_TYPE && qelContainsKey(diskIcons, qelValue(key)))
            qelPut(m_icons, qelValue(key), qelGet(diskIcons, qelValue(key)));
    }
    std::optional<AgendaYearContent> content = agendaYearContent(*rules, year);
    if (!content)
        return true;
    // The disk's day of the year of each month's day: where its "você sabia" is.
    AgendaYear diskYear = AgendaYear::of(rules->year);
    // Facts are found by month and day rather than by day of the year, because the disk's year may
    // differ: 1 March is day 59 in 1998 but day 60 in 2000. When the disk's year is common, 29
    // February gets no fact.
    for (int32_t n = 0; n < agendaRecordCount; ++n) {
        std::string fact;
        if (n < int32_t(content->days.size())) {
            const AgendaDayContent& day = content->days[size_t(n)];
            if (day.day <= diskYear.monthLength[size_t(day.month)]) {
                int32_t diskDay = diskYear.dayOfYear(day.month, day.day);
                qelValue flag = agendaContentElement(m_archive, diskDay, agendarecord::factFlagElement);
                qelValue text = agendaContentElement(m_archive, diskDay, agendarecord::factElement);
                // Only a day flagged hasFact with a string text gives its fact; any other record
                // is built with an empty one.
                if (flag == qelMakeInt(agendarecord::hasFact) && text.isString())
                    fact = qelCString(text);
            }
        }
        qelAddItem(m_records, agendaContentRecord(*content, n, fact));
    }
    for (int32_t n : content->holidays)
        qelAddItem(m_holidays, qelMakeInt(n));
    // Each icon is keyed by agendaDayKey of its day and stored as a reference to the icon's name.
    for (const auto& [n, icon] : content->icons)
        qelPut(m_icons, qelStringValue(agendaDayKey(n).c_str()), qelMakeReference(qelStringValue(icon.c_str())));
    return true;
}

void AgendaContent::close()
{
    m_archive = qelNil;
    m_records = qelNil;
    m_holidays = qelNil;
    m_icons = qelNil;
}

qelValue AgendaContent::element(int32_t dayOfYear, int32_t element) const
{
    // Reads the records chosen by open, computed or the disk's; after close they are nil.
    return agendaContentElement(m_records, dayOfYear, element);
}
