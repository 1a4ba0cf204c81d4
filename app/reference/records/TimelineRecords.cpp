#include "app/reference/records/TimelineRecords.h"

#include <climits>

namespace {

// The eras' button names, in era order; each era's picture is the screen's property "<name>Img".
const char* const eraNames[timelinerecord::eraCount] = {
    "BigBang",
    "PreHist\xf3ria",
    "Antiguidade",
    "IdadeM\xe9" "dia",
    "IdadeModerna",
    "IdadeContempor\xe2nea",
};

// The eras as a reader names them, in era order.
const char* const eraTitles[timelinerecord::eraCount] = {
    "Big Bang",
    "Pr\xe9-Hist\xf3ria",
    "Antig\xfcidade",
    "Idade M\xe9" "dia",
    "Idade Moderna",
    "Idade Contempor\xe2nea",
};

} // namespace

const char* timelineEraName(int32_t era)
{
    return era >= 0 && era < timelinerecord::eraCount ? eraNames[era] : "";
}

const char* timelineEraTitle(int32_t era)
{
    return era >= 0 && era < timelinerecord::eraCount ? eraTitles[era] : "";
}

int32_t timelineStoredYear(int64_t year)
{
    // Why -INT32_MAX and not INT32_MIN: a reader that takes the typed year in 32 bits asks at
    // lowest for -INT32_MAX (the largest number it holds, times the sign of "AC"), so the events
    // held there are still the ones such a search finds for a year beyond its reach. Held at the
    // limit, they also still come before every later event, in the time order the search scans.
    if (year < -INT32_MAX)
        return -INT32_MAX;
    if (year > INT32_MAX)
        return INT32_MAX;
    return int32_t(year);
}
