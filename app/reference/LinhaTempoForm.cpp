#include "app/reference/LinhaTempoForm.h"

#include "app/reference/records/SearchIds.h"
#include "app/reference/records/TimelineRecords.h"
#include "app/shell/ShellClass.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Region.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EncodedList.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const pagingButtons[] = { "PreviousPage", "PreviousLine", "NextLine", "NextPage" };

// Elements of an event (an archive item).
using timelinerecord::eraElement;
using timelinerecord::yearElement;
constexpr int32_t eventTextElement = timelinerecord::lineElement;

// An integer value, or the fallback for anything else (content that lacks a number must not
// end the program through the type error).
int32_t intOr(const qelValue& value, int32_t fallback)
{
    return value.type() == QEL_INT_TYPE ? int32_t(value.payload()) : fallback;
}

int32_t intProperty(qelControlObject* control, const char* key, int32_t fallback)
{
    return control ? intOr(qelResolve(control->getProperty(key)), fallback) : fallback;
}

// Element n of an archive item; nil for an item or element that is not there. An item that is
// no event as the screen reads it (its line a text, its era a number) is damage of the file,
// told as every damaged content file is.
qelValue eventElement(const qelValue& archive, int32_t item, int32_t element)
{
    qelArchiveObject* object = qelArchiveOf(archive);
    if (!object || item < 0 || item >= object->count())
        return qelNil;
    qelValue event = object->get(item);
    if (!qelRecordHolds(event, { { eventTextElement, { QEL_STRING_TYPE } }, { eraElement, { QEL_INT_TYPE } } })) {
        object->reportDamagedItem(item);
        return qelNil;
    }
    if (element >= qelCount(event))
        return qelNil;
    return qelGet(event, element);
}

// A year as decimal text ("-13500000000"); no year for any other text.
std::optional<int64_t> decimalYear(const qelValue& text)
{
    if (!text.isString())
        return std::nullopt;
    const char* first = qelCString(text);
    const char* last = first + qelCount(text);
    int64_t year = 0;
    auto [end, error] = std::from_chars(first, last, year);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return year;
}

qelValue table(std::initializer_list<std::pair<const char*, qelValue>> entries)
{
    qelValue result = qelTable(4, 100, 75);
    for (const auto& [key, value] : entries)
        qelPut(result, qelValue(key), value);
    return result;
}

} // namespace

qelValue LinhaTempoForm::control(const char* name)
{
    return qelResolve(getProperty(name));
}

qelValue LinhaTempoForm::eraButton(int32_t era)
{
    if (era < 0 || era >= eraCount)
        return qelNil;
    qelValue button = control(timelineEraName(era));
    return qelControlOf(button) ? button : qelNil;
}

void LinhaTempoForm::open(const qelValue& data)
{
    loadResourceTable();
    m_viewerBounds = getProperty("ViewerBounds");
    // A disk without the timeline opens on the era picture with nothing to show.
    qelValue path = qelLocateFile("TimeLine", "dat");
    m_timelineArchive = qelLocatedFileExists(path) ? qelOpenArchive(path, 0) : qelNil;
    qelArchiveObject* archive = qelArchiveOf(m_timelineArchive);
    m_entryCount = archive ? archive->count() : 0;
    qelValue deepPath = qelLocateFile(timelinerecord::deepYearsName, "dat");
    m_deepYears = archive && qelLocatedFileExists(deepPath)
        ? timelineDeepYears(qelOpenArchive(deepPath, 0), m_timelineArchive, m_entryCount)
        : TimelineDeepYears();
    m_yearSign = 1;
    m_topLine = -1;
    BarraMenuForm::open(data);
    showYearSign();
    reenter(data);
}

void LinhaTempoForm::close()
{
    m_timelineArchive = qelNil;
    m_deepYears.clear();
    VLTextForm::close();
}

void LinhaTempoForm::reenter(const qelValue& data)
{
    qelTableObject* state = qelTableOf(data);
    if (!state)
        return;
    if (state->find("Begin") >= 0) {
        int32_t era = intOr(state->get("Era"), -1);
        // A state from elsewhere that names no era leaves the screen as it is.
        if (era < 0 || era >= eraCount)
            return;
        m_topLine = intOr(state->get("Index"), -1);
        m_yearSign = intOr(state->get("Multiplier"), 1) < 0 ? -1 : 1;
        showYearSign();
        m_eraBegin = intOr(state->get("Begin"), 0);
        m_eraEnd = intOr(state->get("End"), -1);
        m_era = era;
        // A state left on the era's picture (no line: Index -1) comes back as the era's list at
        // its first event; an empty list whose arrows do nothing is no place to return to.
        if (m_topLine < 0)
            m_topLine = m_eraBegin;
    } else {
        qelValue browse = state->get("BrowseList");
        qelValue index = state->get("Index");
        if (!qelListObjectOf(browse) || index.type() != QEL_INT_TYPE)
            return;
        int32_t position = int32_t(index.payload());
        // A position the list does not hold, or an event the archive lacks, shows nothing.
        if (position < 0 || position >= qelCount(browse))
            return;
        int32_t item = searchid::numberOf(intOr(qelGet(browse, position), 0));
        int32_t era = intOr(eventElement(m_timelineArchive, item, eraElement), 0) - 1;
        qelControlObject* button = qelControlOf(eraButton(era));
        if (!button)
            return;
        m_topLine = item;
        m_era = era;
        m_eraBegin = intProperty(button, "Begin", 0);
        m_eraEnd = intProperty(button, "End", -1);
    }
    showEraPicture(true);
    showList();
}

qelValue LinhaTempoForm::historyText()
{
    return table({
        { "History Text", qelValue("Linha do Tempo: ") + timelineEraTitle(m_era) },
        { "Index", qelMakeInt(m_topLine) },
        { "Multiplier", qelMakeInt(m_yearSign) },
        { "Begin", qelMakeInt(m_eraBegin) },
        { "End", qelMakeInt(m_eraEnd) },
        { "Era", qelMakeInt(m_era) },
    });
}

void LinhaTempoForm::draw()
{
    if (m_topLine < 0)
        return;
    for (int32_t k = 1; k <= lineCount; ++k) {
        int32_t item = m_topLine + k - 1;
        if (item > m_eraEnd)
            break;
        qelValue line = control(("Texto" + std::to_string(k)).c_str());
        qelControlObject* object = qelControlOf(line);
        if (!object)
            continue;
        qelValue text = eventElement(m_timelineArchive, item, eventTextElement);
        // Each event has one line: a longer text would wrap under the next event's, so it is cut
        // at a word with "...".
        qelValue region = object->getProperty("TextRegion");
        if (text.isString() && region.type() == QEL_REGION_TYPE)
            text = qelFitTextToWidth(text, object->getProperty("Font"), qelWidth(region));
        object->setProperty("Disabled", qelFalse);
        qelPerform(line, "SetText", text.isString() ? text : qelValue(" "));
        qelPerformAction(line, "Draw");
    }
}

void LinhaTempoForm::showEraPicture(bool disable)
{
    for (int32_t k = 1; k <= lineCount; ++k) {
        qelValue line = control(("Texto" + std::to_string(k)).c_str());
        if (qelControlObject* object = qelControlOf(line)) {
            object->setProperty("Disabled", qelTrue);
            qelPerformAction(line, "Draw");
        }
    }
    qelValue group = control("ControlGroup");
    for (int32_t i = 0; qelListObjectOf(group) && i < qelCount(group); ++i) {
        qelValue member = qelResolve(qelGet(group, i));
        // The group may name its controls or hold them.
        if (member.isString())
            member = control(qelCString(member));
        if (qelControlObject* object = qelControlOf(member))
            object->setProperty("Disabled", disable ? qelTrue : qelFalse);
    }
    qelValue background = control("CompBackground");
    if (qelControlObject* object = qelControlOf(background)) {
        object->setProperty("Disabled", qelTrue);
        qelPerformAction(background, "Draw");
    }
}

void LinhaTempoForm::showYearSign()
{
    // The choice the screen shows must be the one the search uses: a restored sign changes it
    // without the user pressing either.
    qelPerform(control("AC"), "Select", m_yearSign < 0 ? qelTrue : qelFalse);
    qelPerform(control("DC"), "Select", m_yearSign < 0 ? qelFalse : qelTrue);
}

void LinhaTempoForm::showPaging(bool on)
{
    for (const char* name : pagingButtons) {
        qelValue button = control(name);
        if (qelControlObject* object = qelControlOf(button)) {
            object->setProperty("Disabled", on ? qelFalse : qelTrue);
            qelPerformAction(button, "Draw");
        }
    }
}

void LinhaTempoForm::showList()
{
    qelValue background = control("CompBackground");
    if (qelControlObject* object = qelControlOf(background)) {
        object->setProperty("Image", getProperty(qelValue(timelineEraName(m_era)) + "Img"));
        object->setProperty("Disabled", qelFalse);
        qelPerformAction(background, "Draw");
    }
    showPaging(true);
    draw();
}

void LinhaTempoForm::showEra(const qelValue& button)
{
    qelControlObject* object = qelControlOf(button);
    int32_t era = intProperty(object, "TypeID", -1);
    // Why: the era indexes the table of names; a button out of that range is not an era.
    if (era < 0 || era >= eraCount)
        return;
    m_era = era;
    m_eraBegin = intProperty(object, "Begin", 0);
    m_eraEnd = intProperty(object, "End", -1);
    if (m_topLine < 0)
        m_topLine = m_eraBegin;
    showEraPicture(true);
    showList();
}

void LinhaTempoForm::move(int32_t lines)
{
    // The paging buttons are off on the era picture; a move there has no page to move.
    if (m_topLine < 0)
        return;
    const int32_t from = m_topLine;
    m_topLine += lines;
    // A move back from inside the era stops at the era's first page: the events before the page
    // left are shown before the era before, whichever page the reader started from.
    if (m_topLine < m_eraBegin && from > m_eraBegin) {
        m_topLine = m_eraBegin;
        showEra(eraButton(m_era));
        return;
    }
    if (m_topLine < m_eraBegin && m_era > 0) {
        qelValue previous = eraButton(m_era - 1);
        qelControlObject* object = qelControlOf(previous);
        if (!object) {
            m_topLine -= lines;
            return;
        }
        int32_t begin = intProperty(object, "Begin", 0);
        int32_t end = intProperty(object, "End", -1);
        // An era of twelve events or more ends its page on its last event; a shorter one starts
        // at its first.
        m_topLine = end - begin < lineCount - 1 ? -1 : end - (lineCount - 1);
        showEra(previous);
        return;
    }
    if (m_topLine > m_eraEnd) {
        if (m_era < eraCount - 1 && !eraButton(m_era + 1).isNil()) {
            m_topLine = -1;
            showEra(eraButton(m_era + 1));
        } else {
            m_topLine -= lines;
            showEra(eraButton(m_era));
        }
        return;
    }
    showEra(eraButton(m_era));
}

void LinhaTempoForm::searchYear()
{
    std::optional<int64_t> year = timelineTypedYear(qelPerformAction(control("What2Find"), "getText"), m_yearSign);
    // An empty field (or one without digits) names no year: the screen stays as it is.
    if (!year || m_entryCount <= 0)
        return;
    // A year typed with a minus is before Christ: the era buttons show the era searched.
    if (*year < 0 && m_yearSign > 0) {
        m_yearSign = -1;
        showYearSign();
    }
    TimelineStop stop = timelineFindYear(m_timelineArchive, m_entryCount, *year, m_deepYears);
    qelValue button = eraButton(stop.era);
    if (button.isNil())
        return;
    m_topLine = timelinePageStart(stop.item, m_entryCount);
    showEra(button);
}

void LinhaTempoForm::handleControl(const qelValue& controlValue)
{
    qelControlObject* object = qelControlOf(controlValue);
    if (object && object->hasProperty("TypeID")) {
        showEra(controlValue);
        return;
    }
    if (object && object->hasProperty("Move")) {
        move(intProperty(object, "Move", 0));
        return;
    }
    qelValue name = object ? qelResolve(object->getProperty("Name")) : qelNil;
    if (name == "IrPara") {
        searchYear();
    } else if (name == "AC") {
        m_yearSign = -1;
    } else if (name == "DC") {
        m_yearSign = 1;
    } else {
        VLTextForm::handleControl(controlValue);
    }
}

void LinhaTempoForm::key(int32_t code, int32_t modifiers)
{
    qelValue self = qelFormValue(this);
    // The lines a key moves the list view by (0: a key that does not page).
    const int32_t lines = code == QEL_KEY_UP ? -1
        : code == QEL_KEY_DOWN              ? 1
        : code == QEL_KEY_PAGE_UP           ? -lineCount
        : code == QEL_KEY_PAGE_DOWN         ? lineCount
                                            : 0;
    if (m_topLine >= 0 && lines != 0) {
        move(lines);
        return;
    }
    qelControlObject* active = qelControlOf(activeControl);
    if (code == QEL_KEY_ENTER && active && qelResolve(active->getProperty("Name")) == "What2Find") {
        searchYear();
        return;
    }
    VLTextForm::key(code, modifiers);
}

int32_t LinhaTempoForm::wheelRows(int32_t x, int32_t y, int32_t rows, int32_t modifiers)
{
    if (m_topLine >= 0 && !m_viewerBounds.isNil() && qelContainsPoint(m_viewerBounds, x, y)) {
        move(rows);
        return 1;
    }
    return VLTextForm::wheelRows(x, y, rows, modifiers);
}

void LinhaTempoForm::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    int32_t localX = x;
    int32_t localY = y;
    globalToLocal(localX, localY);
    // A press outside the viewer closes the list and goes back to the era picture; the press
    // then acts as on that picture, so a button of the menu bar answers the first click.
    if (m_topLine >= 0 && !m_viewerBounds.isNil() && !qelContainsPoint(m_viewerBounds, localX, localY)) {
        showEraPicture(false);
        showPaging(false);
        m_topLine = -1;
    }
    VLTextForm::mouseDown(x, y, modifiers, clicks);
}

std::optional<int64_t> timelineTypedYear(const qelValue& text, int32_t sign)
{
    if (!text.isString())
        return std::nullopt;
    // The field gives the text as typed, nothing after it: an 11-character text is a year of 11
    // characters (the Big Bang's 13500000000, or -4500000000) and is read whole, not cut by 2.
    std::string typed(qelCString(text), size_t(qelCount(text)));
    size_t at = 0;
    while (at < typed.size() && (typed[at] == ' ' || (typed[at] >= '\t' && typed[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < typed.size() && (typed[at] == '+' || typed[at] == '-'))
        negative = typed[at++] == '-';
    const size_t firstDigit = at;
    // Why: years of deep time pass 32 bits (the field takes eleven digits and a minus); a longer
    // run of digits is held at the 64-bit limit, so it can neither overflow nor wrap into the
    // other era.
    int64_t value = 0;
    for (; at < typed.size() && typed[at] >= '0' && typed[at] <= '9'; ++at)
        value = value > (INT64_MAX - 9) / 10 ? INT64_MAX : value * 10 + (typed[at] - '0');
    if (at == firstDigit)
        return std::nullopt;
    if (negative)
        return -value;
    return sign < 0 ? -value : value;
}

TimelineDeepYears timelineDeepYears(const qelValue& deepArchive, const qelValue& archive, int32_t count)
{
    TimelineDeepYears years;
    qelArchiveObject* deep = qelArchiveOf(deepArchive);
    for (int32_t n = 0; deep && n < deep->count(); ++n) {
        qelValue entry = deep->get(n);
        if (!qelListObjectOf(entry) || qelCount(entry) < timelinerecord::deepElementCount)
            continue;
        qelValue item = qelGet(entry, timelinerecord::deepItemElement);
        std::optional<int64_t> year = decimalYear(qelGet(entry, timelinerecord::deepYearElement));
        if (item.type() != QEL_INT_TYPE || !year)
            continue;
        int32_t number = int32_t(item.payload());
        // Why: an entry counts only for an event of the timeline whose 32-bit year is this year
        // held at the limit, so a file from another timeline cannot move an event out of its
        // place in time (and the entries are at most one an event).
        if (number < 0 || number >= count)
            continue;
        qelValue stored = eventElement(archive, number, yearElement);
        if (stored.type() == QEL_INT_TYPE && int32_t(stored.payload()) == timelineStoredYear(*year))
            years.emplace(number, *year);
    }
    return years;
}

TimelineStop timelineFindYear(const qelValue& archive, int32_t count, int64_t year, const TimelineDeepYears& deepYears)
{
    TimelineStop stop;
    qelArchiveObject* object = qelArchiveOf(archive);
    if (!object || count <= 0)
        return stop;
    // Each event's year is read in place from its stored bytes; an event those bytes cannot
    // tell is decoded whole, as the screen shows it. A year held at the 32-bit limit is taken
    // whole from the years beside the timeline when they have it.
    std::vector<qelEncodedElement> elements;
    auto storedYear = [&](int32_t item) -> std::optional<int32_t> {
        std::string_view bytes;
        if (object->itemBytes(item, bytes)
            && qelReadEncodedList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), elements)) {
            if (elements.size() > size_t(yearElement) && elements[yearElement].isInt)
                return elements[yearElement].number;
            return std::nullopt;
        }
        qelValue eventYear = eventElement(archive, item, yearElement);
        if (eventYear.type() != QEL_INT_TYPE)
            return std::nullopt;
        return int32_t(eventYear.payload());
    };
    auto yearOf = [&](int32_t item) -> std::optional<int64_t> {
        std::optional<int32_t> stored = storedYear(item);
        if (stored && (*stored == INT32_MAX || *stored == -INT32_MAX)) {
            auto whole = deepYears.find(item);
            if (whole != deepYears.end())
                return whole->second;
        }
        return stored;
    };
    int32_t item = 0;
    for (; item < count; ++item) {
        std::optional<int64_t> eventYear = yearOf(item);
        if (eventYear && *eventYear >= year)
            break;
    }
    stop.item = item;
    stop.era = intOr(eventElement(archive, item < count ? item : count - 1, eraElement), 0) - 1;
    return stop;
}

int32_t timelinePageStart(int32_t item, int32_t count)
{
    // Why: a timeline shorter than a page would otherwise start its page before item 0.
    if (item >= count - (LinhaTempoForm::lineCount - 1))
        item = count - LinhaTempoForm::lineCount;
    return item < 0 ? 0 : item;
}

QEL_REGISTER_CLASS(LinhaTempoForm, velarimClasses(), 5);
