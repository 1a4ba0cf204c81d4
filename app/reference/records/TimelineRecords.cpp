#include "app/reference/records/TimelineRecords.h"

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
