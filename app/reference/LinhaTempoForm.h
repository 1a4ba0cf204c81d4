#pragma once

// LinhaTempoForm: the timeline. The events of the archive "TimeLine.dat" (item n: a list whose
// element 1 is the year, negative before Christ, element 3 the line's text and element 4 the era,
// 1 to 6) are shown twelve to a page in the lines "Texto1".."Texto12", grouped in six eras.
//
// The screen opens on the era picture: the controls of "ControlGroup", among them one button per
// era (named as in timelineEraName, with "TypeID" the era 0-5 and "Begin", "End" the era's first
// and last item). An era button shows the list view: the era's picture ("<era name>Img") in
// "CompBackground", the lines from the era's first event and the paging buttons ("PreviousPage",
// "PreviousLine", "NextLine", "NextPage", each moving by its "Move") that cross into the
// neighbouring era at either end, as the keys and the wheel do too. "IrPara" (or Enter in the
// field) jumps to the first event of the year typed in "What2Find", after Christ ("DC") or
// before ("AC"). A press outside "ViewerBounds" goes back to the era picture. The history keeps
// the era and the first line shown.

#include "app/reference/records/TimelineRecords.h"
#include "app/shell/VLTextForm.h"

#include <cstdint>
#include <map>
#include <optional>

// The years beyond 32 bits of the events of deep time, by item.
using TimelineDeepYears = std::map<int32_t, int64_t>;

class LinhaTempoForm : public VLTextForm {
    VELARIM_CLASS(LinhaTempoForm, VLTextForm)
public:
    static constexpr int32_t eraCount = timelinerecord::eraCount;
    static constexpr int32_t lineCount = 12;

    void open(const qelValue& data) override;
    // A state table restores the era and line shown; a word search result (a table with
    // "BrowseList" and "Index") shows the event it names; anything else leaves the screen as it is.
    void reenter(const qelValue& data) override;
    void close() override;
    // Fills the lines of the list view; nothing on the era picture.
    void draw() override;
    void handleControl(const qelValue& control) override;
    void mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override;
    // In the list view the arrow keys move a line and the page keys a page, as the paging
    // buttons do; Enter in the year field searches, as "IrPara" does.
    void key(int32_t code, int32_t modifiers) override;
    // The wheel over the list view moves its lines, crossing into the neighbouring eras.
    int32_t wheelRows(int32_t x, int32_t y, int32_t rows, int32_t modifiers) override;
    qelValue historyText() override;
    int32_t helpContext() override { return -1; }

    // Hides the lines and the era's picture; the era picture's controls are disabled when
    // disable is true, enabled otherwise.
    void showEraPicture(bool disable);
    void showPaging(bool on);

    qelValue m_viewerBounds;
    qelValue m_timelineArchive;
    int32_t m_eraBegin = 0;
    int32_t m_eraEnd = 0;
    // The item on the first line; -1 while the era picture shows.
    int32_t m_topLine = -1;
    // 1 after Christ, -1 before: the sign of a typed year.
    int32_t m_yearSign = 1;
    int32_t m_entryCount = 0;
    int32_t m_era = 0;
    // The years held at the 32-bit limit in the archive, whole, from the file beside it.
    TimelineDeepYears m_deepYears;

private:
    // Takes the era of an era button and shows it from m_topLine (its first event when unset).
    void showEra(const qelValue& button);
    void move(int32_t lines);
    // Selects "AC" or "DC" as the sign of a typed year is.
    void showYearSign();
    void searchYear();
    // The era's picture in "CompBackground", the paging buttons and the lines.
    void showList();
    qelValue eraButton(int32_t era);
    qelValue control(const char* name);
};

// The year typed into the search field as the search takes it, whole: leading blanks, an optional
// sign and the digits up to the first other character, in 64 bits (the years of deep time pass
// 32), held at the 64-bit limit. A typed minus
// makes it a year before Christ whichever era button is chosen; otherwise it is the number times
// sign (1 or -1). No digits: no year.
std::optional<int64_t> timelineTypedYear(const qelValue& text, int32_t sign);

// The years of deep time of the timeline's first count events, from the archive of years kept
// beside it (TimelineRecords.h): item to year, for each entry whose event holds that year held at
// the 32-bit limit; none for anything else (no archive, an entry of another timeline).
TimelineDeepYears timelineDeepYears(const qelValue& deepArchive, const qelValue& archive, int32_t count);

// Where a year search stops: the first item whose year is the year or later (the item count when
// none is), and the era (0-5, or -1 when the item names none) of the item the scan stopped at.
// An item's year is its integer, or its year in deepYears when that integer is the 32-bit limit;
// an item without an integer year is passed over.
struct TimelineStop {
    int32_t item = 0;
    int32_t era = -1;
};
TimelineStop timelineFindYear(
    const qelValue& archive, int32_t count, int64_t year, const TimelineDeepYears& deepYears = {});

// The first line of the page a search shows: the item found, or the last full page when fewer
// than twelve events follow it (0 for a timeline shorter than a page).
int32_t timelinePageStart(int32_t item, int32_t count);
