/*
 * Writes an entry screen's resources with the category data merged in. The screen's table is read
 * from source and claimed for its class. Every sub-category of the entries file's "Categorias" is
 * then added under its numbered key, together with the list of main-category names, and the table
 * is written encoded to output. These keys may come only from "Categorias", so put refuses any the
 * screen already holds.
 */
#include "tools/diskbuild/EntryScreen.h"

#include "app/reference/records/EntryRecords.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "tools/diskbuild/Sources.h"

namespace {

bool put(qelTableObject* screen, const std::string& key, const qelValue& value, const std::string& source,
    std::string& error)
{
    // Because every key already present is refused, a sub-category number repeated anywhere in
    // "Categorias" also fails, with the same message as a key written in the screen.
    if (screen->find(key.c_str()) >= 0) {
        error = source + ": \"" + key + "\" comes from the entries' \"Categorias\", not from the screen";
        return false;
    }
    screen->put(key.c_str(), value);
    return true;
}

} // namespace

bool buildEntryScreen(const ScreenRegistration& screen, const std::string& source, const std::string& entries,
    const std::string& output, std::string& error)
{
    qelValue table = readNotationFile(source, error);
    if (!error.empty())
        return false;
    qelTableObject* resources = qelTableOf(table);
    if (!resources) {
        error = source + ": not a table";
        return false;
    }
    if (!claimScreenClass(*resources, screen, source, error))
        return false;

    qelValue data = readNotationFile(entries, error);
    if (!error.empty())
        return false;
    qelValue mains = qelTableOf(data) ? qelTableOf(data)->get("Categorias") : qelNil;
    qelListObject* mainList = qelListObjectOf(mains);
    if (!mainList) {
        error = entries + ": \"Categorias\" must be a list";
        return false;
    }
    qelValue names = qelMakeList(mainList->count + 1, 100, QEL_GENERAL_LIST);
    // Main categories are numbered from 1 in list order: the second item of "Categorias" gives its
    // sub-categories main category 2, and its name becomes item 1 of the names list.
    for (int32_t m = 0; m < mainList->count; ++m) {
        qelValue main = mainList->elementAt(m);
        qelValue name = qelListObjectOf(main) && qelCount(main) >= 2 ? qelGet(main, 0) : qelNil;
        qelValue subs = qelListObjectOf(main) && qelCount(main) >= 2 ? qelGet(main, 1) : qelNil;
        if (!name.isString() || !qelListObjectOf(subs)) {
            error = entries + ": main category " + std::to_string(m + 1) + " must be (list name (list ...))";
            return false;
        }
        qelListObjectOf(names)->append(name);
        for (int32_t k = 0; k < qelCount(subs); ++k) {
            qelValue sub = qelGet(subs, k);
            qelValue number = qelListObjectOf(sub) && qelCount(sub) >= 2 ? qelGet(sub, 0) : qelNil;
            qelValue subName = qelListObjectOf(sub) && qelCount(sub) >= 2 ? qelGet(sub, 1) : qelNil;
            if (number.type() != QEL_INT_TYPE || !subName.isString()) {
                error = entries + ": a sub-category of main category " + std::to_string(m + 1)
                    + " must be (list number name)";
                return false;
            }
            // The record stores the main category's number and the sub-category's own name at the
            // positions entryrecord names. The key comes from the sub-category's number, not from
            // its position in the list.
            std::vector<qelValue> category(entryrecord::categoryElementCount);
            category[entryrecord::mainCategoryElement] = qelMakeInt(m + 1);
            category[entryrecord::subcategoryNameElement] = subName;
            if (!put(resources, entryCategoryKey(number.payload()), recordList(category), source, error))
                return false;
        }
    }
    if (!put(resources, entryrecord::mainCategoriesKey, names, source, error))
        return false;
    return writeEncoded(table, output, error);
}
