/*
 * Small helpers that turn an entry record's fields into the screen key, the shown heading and the
 * "see also" text the entry screens use.
 */
#include "app/reference/records/EntryRecords.h"

std::string entryCategoryKey(int32_t subcategory)
{
    return "Cat" + std::to_string(subcategory);
}

std::string entryShownHeading(const std::string& heading, const std::string& name)
{
    // Without a brace, find gives npos and substr keeps the whole heading.
    std::string shown = heading.substr(0, heading.find('{'));
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown.empty() ? name : shown;
}

std::string entrySeeAlsoLine(const std::string& seeAlso)
{
    return seeAlso.empty() ? std::string() : "(Veja Tamb\xE9m: " + seeAlso + ")";
}
