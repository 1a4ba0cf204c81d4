/*
 * Reads the year's review sets and builds the list chooser's rows. reviewCategoryList takes the
 * section table from the categories archive, looks up the key's record numbers and reads each one
 * through reviewRecord, which checks the record's shape and reports damage. It keeps the articles
 * of the asked region and adds a group heading whenever the group changes. Month and category
 * names are looked up from 1, and any number outside gives nil.
 */
#include "app/reference/records/ReviewLists.h"

#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"

#include <iterator>

namespace {

constexpr const char* monthNames[] = { "Janeiro", "Fevereiro", "Mar\xE7o", "Abril", "Maio", "Junho", "Julho",
    "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro" };
// The literal "Sa\xFA" "de" is split because a hex escape would also take the letters after it,
// which are hex digits too.
constexpr const char* categoryNames[] = { "Acidentes", "Ci\xEAncias", "Cultura", "Economia", "Educa\xE7\xE3o",
    "Esportes", "Mortes", "Pol\xEDtica", "Sa\xFA" "de", "Viol\xEAncia" };
// Keeps the name tables in step with the counts in ReviewLists.h, so a name added or dropped fails
// the build.
static_assert(std::size(monthNames) == review::monthCount && std::size(categoryNames) == review::categoryCount);

constexpr ReviewSetFiles retroFiles { "Retro", "RTCatLst", "RTTitulo" };
constexpr ReviewSetFiles retro98Files { "Retro98", "RTCLst98", "RTTit98" };

qelValue nameAt(const char* const* names, int32_t count, int32_t n)
{
    // The numbers start at 1: for months, 1 gives names[0] ("Janeiro"), while 0 or 13 give nil.
    return n >= 1 && n <= count ? qelValue(names[n - 1]) : qelNil;
}

} // namespace

const ReviewSetFiles& reviewSetFiles(bool use98)
{
    return use98 ? retro98Files : retroFiles;
}

qelValue reviewMonthName(int32_t month)
{
    return nameAt(monthNames, int32_t(std::size(monthNames)), month);
}

qelValue reviewCategoryName(int32_t category)
{
    return nameAt(categoryNames, int32_t(std::size(categoryNames)), category);
}

qelValue reviewOpenFile(const char* name, const char* extension)
{
    // A set that is not on the disk is no error: it has no lists.
    qelValue path = qelLocateFile(name, extension);
    return qelFileExists(path) ? qelOpenArchive(path, 0) : qelNil;
}

qelValue reviewSectionTable(bool use98)
{
    qelValue archive = reviewOpenFile(reviewSetFiles(use98).categories, "DTT");
    if (!qelArchiveOf(archive) || qelCount(archive) < 1)
        return qelNil;
    qelValue table = qelGet(archive, 0);
    return qelTableOf(table) ? table : qelNil;
}

qelValue reviewRecord(const qelValue& archive, int32_t n)
{
    if (!qelArchiveOf(archive) || n < 0 || n >= qelCount(archive))
        return qelNil;
    qelValue record = qelGet(archive, n);
    // The lists and the page read every element but the number as the layout gives it: a record
    // of another shape (shorter, or an element of another type) is damage of the file, told as
    // every damaged content file is.
    using namespace review;
    if (!qelRecordHolds(record,
            { { categoryElement, { QEL_INT_TYPE } }, { regionElement, { QEL_INT_TYPE } },
                { monthElement, { QEL_INT_TYPE } }, { titleElement, { QEL_STRING_TYPE } },
                { headingElement, { QEL_STRING_TYPE } }, { bodyElement, { QEL_STRING_TYPE } },
                { picturesElement, { QEL_LIST_TYPE, QEL_NIL_TYPE } } })) {
        qelArchiveOf(archive)->reportDamagedItem(n);
        return qelNil;
    }
    return record;
}

qelValue reviewCategoryList(int32_t sectionKey, int32_t region, bool use98)
{
    // Keys up to 10 are categories, whose rows are grouped by month; keys 11 to 22 are months,
    // whose rows are grouped by category.
    bool byCategory = sectionKey <= review::monthKeyBase;
    int32_t groupElement = byCategory ? review::monthElement : review::categoryElement;
    qelValue table = reviewSectionTable(use98);
    qelValue key = qelMakeInt(sectionKey);
    if (table.isNil() || !qelContainsKey(table, key))
        return qelNil;
    qelValue numbers = qelGet(table, key);
    if (!qelListObjectOf(numbers))
        return qelNil;
    qelValue archive = reviewOpenFile(reviewSetFiles(use98).data, "DAT");
    if (!qelArchiveOf(archive))
        return qelNil;
    qelValue rows = qelMakeList(4, 100, QEL_GENERAL_LIST);
    // 0 names no month or category, so the first kept article with a named group always heads the
    // list.
    int32_t last = 0;
    for (int32_t i = 0; i < qelCount(numbers); ++i) {
        qelValue record = reviewRecord(archive, qelIntAt(numbers, i));
        // Damaged or missing records come back nil and are skipped, as are the articles of the
        // other region.
        if (record.isNil() || qelIntAt(record, review::regionElement) != region)
            continue;
        int32_t group = qelIntAt(record, groupElement);
        // Only a change adds a heading. Under a category with articles of months 1, 1 and 2, the
        // rows are "Janeiro", "->a", "->b", "Fevereiro", "->c". A month that comes back later in
        // the list is headed again.
        if (group != last) {
            last = group;
            qelValue heading = byCategory ? reviewMonthName(group) : reviewCategoryName(group);
            // A group number outside the names heads nothing rather than a blank row.
            if (heading.isString())
                qelAddItem(rows, heading);
        }
        qelAddItem(rows, "->" + qelGet(record, review::titleElement));
    }
    return rows;
}
