/*
 * Folds each byte of a cp1252 text through qelSearchFold, keeping its length.
 */
#include "app/reference/records/SearchFold.h"

#include "framework/runtime/CaseMap.h"

std::string searchFold(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = char(qelSearchFold(uint8_t(c)));
    return out;
}
