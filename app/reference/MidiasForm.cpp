/*
 * Shows one media item of the reference archive and steps through the other items of its list.
 * open and reenter accept a table with "Text" or "Index". fill then finds the item, loads its
 * record through DBLists (media id to archive item by "MDB_LISTID"), sets the browse list and
 * position, and switches on the controls of the item's kind. draw lays the record out as a still
 * picture, a moving picture or stacked texts. handleControl routes the form's buttons to stepping,
 * printing, copying, the caption and related-entry dialogs, and play or stop. The list of enabled
 * controls is shared by every viewer until releaseMediaViewerState clears it.
 */
#include "app/reference/MidiasForm.h"

#include "app/reference/MediaLayout.h"
#include "app/reference/records/SearchIds.h"
#include "app/shell/CategoryLists.h"
#include "app/shell/DBLists.h"
#include "app/shell/PicturePrint.h"
#include "app/shell/ShellClass.h"
#include "app/shell/TextPage.h"
#include "app/shell/records/MediaRecords.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/display/Image.h"
#include "framework/display/Region.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/Perform.h"
#include "framework/ui/StaticText.h"

#include <string>

namespace {

// Record positions of a media item.
enum : int32_t {
    // Indices into m_record, the list an archive record is. field() reads them and answers nil for
    // a position past the record's end.
    kId = mediarecord::idElement,
    kName = mediarecord::nameElement,
    kChronoTitle = mediarecord::titleElement,
    kKind = mediarecord::kindElement,
    kCaption = mediarecord::captionElement,
    kFile = mediarecord::fileElement,
    kContent = mediarecord::contentElement,
    kOverlay = mediarecord::overlayElement,
    kTableHeader = mediarecord::headerElement,
    kRelated = mediarecord::relatedElement,
};

// Values of the kind field. m_categoryId holds one of them, and the layout, print and copy paths
// all branch on it.
enum : int32_t {
    kAnimation = mediarecord::animationKind,
    kFlag = mediarecord::flagKind,
    kChronology = mediarecord::chronologyKind,
    kPhoto = mediarecord::photoKind,
    kInfographic = mediarecord::infographicKind,
    kBook = mediarecord::bookKind,
    kMap = mediarecord::mapKind,
    kTable = mediarecord::tableKind,
    kVideo = mediarecord::videoKind,
};

// Mouse-down, mouse-up, key-down and key-up events: the input a step drops so that presses made
// while it drew do not step again.
constexpr int32_t kInputEvents = 0x3A0;

// The control list the viewer enabled last, shared by every viewer instance: the next media
// screen disables the previous kind's controls.
qelValue& lastControls()
{
    // Built on first use and kept for the program's run; releaseMediaViewerState sets it back to
    // nil.
    static qelValue list;
    return list;
}

// Kinds shown as a still picture in "FotoArea". Only these are printed as a picture page and
// copied to the clipboard.
bool isPictureKind(int32_t kind)
{
    return kind == kFlag || kind == kPhoto || kind == kMap;
}

// Kinds shown as text in "Tabela". "Imprimir" prints these through print() rather than as a
// picture.
bool isTextKind(int32_t kind)
{
    return kind == kChronology || kind == kBook || kind == kTable;
}

// True only for a non-empty string. A nil or non-string field counts as no text, which leaves
// "Legenda" or "Verbetes" disabled in draw.
bool hasText(const qelValue& v)
{
    return v.isString() && qelCount(v) > 0;
}

// Sets the wait cursor when wait is true and the platform supplies one, and passes nil otherwise.
// Does nothing without a setCursor service.
void setWaitCursor(bool wait)
{
    qelEnvironmentServices& services = qelServices();
    if (services.setCursor)
        services.setCursor(wait && services.waitCursor ? services.waitCursor() : qelNil);
}

// Decimal text of n, e.g. 42 gives "42". It is the key form of "MDB_LISTID" and the number in the
// "Cat<n>" property names.
std::string decimal(int32_t n)
{
    return std::to_string(n);
}

} // namespace

// Forgets the shared control list, so the next viewer enables its kind's controls without
// disabling any first.
void releaseMediaViewerState()
{
    lastControls() = qelNil;
}

// Resolves the form's property of that name. Callers treat a nil result as a missing control.
qelValue MidiasForm::control(const char* name)
{
    return qelResolve(getProperty(qelValue(name)));
}

// Answers nil when no record is loaded or the position is past its end, so layouts can read any
// field without checking the record's length.
qelValue MidiasForm::field(int32_t position) const
{
    if (m_record.type() != QEL_LIST_TYPE || position >= qelCount(m_record))
        return qelNil;
    return qelGet(m_record, position);
}

// Sets the control's "Disabled" flag and, when a verb is given, performs it (e.g. "Redraw") so the
// change shows. A missing control is skipped.
void MidiasForm::setDisabled(const char* name, bool disabled, const char* verb)
{
    qelValue c = control(name);
    if (c.isNil())
        return;
    qelPut(c, "Disabled", qelMakeBoolean(disabled ? 1 : 0));
    if (verb)
        qelPerformAction(c, verb);
}

// Data that is not a table holding "Text" or "Index" leaves the form unopened. Only when fill
// accepts the item are the layout limits read (defaults 453 and 7) and the menu bar form opened.
void MidiasForm::open(const qelValue& data)
{
    qelValue self = qelFormValue(this);
    m_openData = qelNil;
    if (data.type() != QEL_TABLE_TYPE || (!qelContainsKey(data, "Text") && !qelContainsKey(data, "Index")))
        return;
    m_lists = &DBLists::instance();
    m_position = 0;
    m_playButton = qelNil;
    loadResourceTable();
    if (!fill(data))
        return;
    m_bottomLimit = getInt("MaxBottom", 453);
    m_tableMinLeft = getInt("TableMinLeft", 7);
    BarraMenuForm::open(data);
}

// Runs the same check as open but keeps m_lists, resources, limits and m_position, and draws
// directly. step uses it when the next item's kind differs.
void MidiasForm::reenter(const qelValue& data)
{
    qelValue self = qelFormValue(this);
    m_openData = qelNil;
    if (data.type() != QEL_TABLE_TYPE || (!qelContainsKey(data, "Text") && !qelContainsKey(data, "Index")))
        return;
    m_playButton = qelNil;
    if (fill(data))
        draw();
}

bool MidiasForm::loadRecord(int32_t recordId)
{
    // An id the media index does not hold (a name or position no list has) keeps the item shown:
    // reading the archive there would end the program.
    if (!m_lists || recordId < 0 || recordId >= m_lists->recordCount(1))
        return false;
    // Reads from the same list 1 whose recordCount bounded recordId above.
    qelValue record = m_lists->record(recordId, 1);
    if (record.type() != QEL_LIST_TYPE)
        return false;
    m_record = record;
    m_recordId = recordId;
    // State changes only after the record is known good. The previous item's movies stop, and a
    // play button that was pressed turns on again for the new item.
    qelPerformAction(control("VideoControl"), "Stop");
    qelPerformAction(control("AnimControl"), "Stop");
    if (m_playButton.isString())
        setDisabled(qelCString(m_playButton), false, nullptr);
    return true;
}

namespace {

// The archive item of a media id through "MDB_LISTID" (keyed by the id's decimal text).
int32_t recordIdOf(DBLists& lists, int32_t mediaId)
{
    // A negative id, such as idListGet's -1 for no match, maps to -1, which loadRecord rejects.
    if (mediaId < 0)
        return -1;
    return lists.idOfName("MDB_LISTID", qelStringValue(decimal(mediaId).c_str()));
}

// Answers the index of the first entry whose number equals mediaId. Answers -1 when there is none
// or the value is not a list, and step treats -1 as outside the list.
int32_t positionIn(const qelValue& list, int32_t mediaId)
{
    if (list.type() != QEL_LIST_TYPE)
        return -1;
    for (int32_t i = 0; i < qelCount(list); ++i) {
        if (searchid::numberOf(qelIntAt(list, i)) == mediaId)
            return i;
    }
    return -1;
}

} // namespace

bool MidiasForm::fill(const qelValue& data)
{
    if (!m_lists)
        m_lists = &DBLists::instance();
    // In full-list mode "Index" is a media id and "Text" a name. Otherwise "Index" is a position
    // in "BrowseList" or, when that is absent, in cached list 1.
    bool fullList = qelIsTrue(qelGet(data, "FullList"));
    if (fullList) {
        int32_t mediaId = -1;
        if (qelContainsKey(data, "Index")) {
            mediaId = qelIntValue(qelGet(data, "Index"));
        } else {
            qelValue text = qelGet(data, "Text");
            // A name is looked up in id list 2 first, then in list 1 when list 2 answers -1.
            mediaId = m_lists->idListGet(2, text);
            if (mediaId == -1)
                mediaId = m_lists->idListGet(1, text);
        }
        if (!loadRecord(recordIdOf(*m_lists, mediaId)))
            return false;
        // Browsing then runs over the whole list of the item's kind. When that list is nil,
        // m_position keeps its previous value; when the item is not in the list, it becomes -1.
        m_browseList = loadIDMidList(mediarecord::kindItem(qelIntValue(field(kKind))));
        if (!m_browseList.isNil())
            m_position = positionIn(m_browseList, mediaId);
        // Kept so step can reopen on an item of another kind in the same mode.
        m_openData = data;
    } else {
        int32_t position = qelIntValue(qelGet(data, "Index"));
        qelValue browse = qelGet(data, "BrowseList");
        qelValue list = browse.isNil() ? getCachedIDList(1) : browse;
        // A position outside the list names no item: nothing to show.
        if (list.type() != QEL_LIST_TYPE || position < 0 || position >= qelCount(list))
            return false;
        int32_t mediaId = searchid::numberOf(qelIntAt(list, position));
        if (!loadRecord(recordIdOf(*m_lists, mediaId)))
            return false;
        m_position = position;
        m_browseList = list;
        // With an explicit browse list, browsing moves to the kind's full list when one loads, and
        // the position is found again there. Otherwise the given list stays.
        if (!browse.isNil()) {
            m_openData = data;
            m_browseList = loadIDMidList(mediarecord::kindItem(qelIntValue(field(kKind))));
            if (!m_browseList.isNil())
                m_position = positionIn(m_browseList, mediaId);
            else
                m_browseList = list;
        }
    }
    int32_t kind = qelIntValue(field(kKind));
    m_categoryId = kind;
    // An infographic whose file names a page listed in "ValidInfos" is shown by that form instead.
    // Returning false keeps open and reenter from drawing this one.
    if (kind == kInfographic) {
        qelValue page = field(kFile);
        qelValue valid = qelResolve(qelLoadResource("ValidInfos"));
        if (page.isString() && valid.type() == QEL_LIST_TYPE && qelIndexOf(valid, page) >= 0) {
            goToForm(page, qelNil);
            return false;
        }
    }
    // The kind indexes "MidiaNames", and the resulting name keys the "<name>Controls" list that
    // switchKindControls enables. An out-of-range kind gives nil and so no controls.
    qelValue names = qelResolve(getProperty("MidiaNames"));
    m_currentCategory = names.type() == QEL_LIST_TYPE && kind >= 0 && kind < qelCount(names) ? qelGet(names, kind)
                                                                                              : qelNil;
    switchKindControls();
    // Property names are one-based: kind 2 reads "Cat3 BkImage" and "Cat3 TxColor".
    std::string cat = "Cat" + decimal(kind + 1);
    setProperty("Background Image", getProperty(qelStringValue((cat + " BkImage").c_str())));
    qelValue nameControl = control("MidiaName");
    if (!nameControl.isNil()) {
        // Photos disable the short-name control; other kinds recolour it for their category and
        // reinitialize it.
        if (kind == kPhoto) {
            qelPut(nameControl, "Disabled", qelTrue);
        } else {
            qelPut(nameControl, "Foreground Color", getProperty(qelStringValue((cat + " TxColor").c_str())));
            qelPerformAction(nameControl, "Initialize");
        }
    }
    return true;
}

void MidiasForm::switchKindControls()
{
    // Compared with the shared list, so showing the same kind again does nothing. Otherwise the
    // previous kind's controls are disabled and drawn before the new ones are enabled and drawn.
    qelValue list = m_currentCategory.isString() ? qelResolve(getProperty(m_currentCategory + "Controls")) : qelNil;
    qelValue& last = lastControls();
    if (list == last)
        return;
    if (last.type() == QEL_LIST_TYPE) {
        for (int32_t i = 0; i < qelCount(last); ++i) {
            qelValue c = qelResolve(qelGet(last, i));
            qelPut(c, "Disabled", qelTrue);
            qelPerformAction(c, "Draw");
        }
    }
    last = list;
    if (list.type() == QEL_LIST_TYPE) {
        for (int32_t i = 0; i < qelCount(list); ++i) {
            qelValue c = qelResolve(qelGet(list, i));
            qelPut(c, "Disabled", qelFalse);
            qelPerformAction(c, "Draw");
        }
    }
}

void MidiasForm::draw()
{
    qelValue self = qelFormValue(this);
    int32_t kind = m_categoryId;
    qelValue name = field(kName);
    // The band shows the full name and the name control its shortened form, except for photos,
    // whose name control fill disabled.
    if (auto* band = dynamic_cast<StaticText*>(qelControlOf(control("SCategName"))))
        band->setText(name, 1);
    if (kind != kPhoto) {
        if (auto* nameText = dynamic_cast<StaticText*>(qelControlOf(control("MidiaName"))))
            nameText->setText(medialayout::shortName(name), 1);
    }
    // Caption and related-entries buttons are usable only when their field holds text.
    setDisabled("Legenda", !hasText(field(kCaption)), "Redraw");
    setDisabled("Verbetes", !hasText(field(kRelated)), "Redraw");
    if (isPictureKind(kind))
        layoutPicture();
    else if (kind == kAnimation || kind == kVideo)
        layoutMovingPicture();
    else
        layoutTexts();
    // The form draws after the layout, so its controls take the positions just set. An overlay
    // image, if any, goes on top at (0, 24).
    qelFormObject::draw();
    qelValue overlay = field(kOverlay);
    if (overlay.type() == QEL_IMAGE_TYPE)
        qelShowImageAt(overlay, 0, 24, 0, 0, 0, 0);
}

void MidiasForm::layoutPicture()
{
    int32_t kind = m_categoryId;
    int32_t minLeft = 0;
    int32_t minTop = 0;
    qelValue area = control("FotoArea");
    if (area.isNil())
        return;
    // Minimum corner per kind, from resources with defaults: (0, 61) for flags and maps, (0, 24)
    // for photos.
    if (kind == kFlag) {
        minLeft = getInt("BandeiraMinLeft", 0);
        minTop = getInt("BandeiraMinTop", 61);
    } else if (kind == kPhoto) {
        minLeft = getInt("FotoMinLeft", 0);
        minTop = getInt("FotoMinTop", 24);
    } else {
        minLeft = getInt("MapaMinLeft", 0);
        minTop = getInt("MapaMinTop", 61);
    }
    // A map always fits a fixed box (default 414 x 393). Other pictures take their own size, so a
    // W/H left by an earlier map is removed.
    if (kind == kMap) {
        qelPut(area, "W", qelMakeInt(getInt("MapaMaxWidth", 414)));
        qelPut(area, "H", qelMakeInt(getInt("MapaMaxHeight", 393)));
    } else {
        qelRemoveKey(area, "W");
        qelRemoveKey(area, "H");
    }
    qelValue picture = field(kContent);
    bool image = picture.type() == QEL_IMAGE_TYPE;
    // Without W/H and without an image, the size is 0 x 0.
    int32_t w = qelContainsKey(area, "W") ? qelGetInt(area, "W") : (image ? qelWidth(picture) : 0);
    int32_t h = qelContainsKey(area, "H") ? qelGetInt(area, "H") : (image ? qelHeight(picture) : 0);
    medialayout::PicturePlace place = medialayout::placePicture(w, h, minLeft, minTop, m_bottomLimit);
    if (place.scaled) {
        // A picture (or a map's box) too tall for the screen is shown whole at the size that
        // fits: a photograph made smaller by averaging, which keeps its credit line legible;
        // otherwise the area stretches its picture into "W" x "H" (a flag keeps its mask's size).
        qelValue smaller = kind == kPhoto && image ? qelShrunkImage(picture, place.width, place.height) : qelNil;
        if (!smaller.isNil()) {
            picture = smaller;
        } else {
            qelPut(area, "W", qelMakeInt(place.width));
            qelPut(area, "H", qelMakeInt(place.height));
        }
    }
    // X and Y are always set. Mask is removed each time, so only a flag whose short name is a key
    // of "BandeiraMask" gets one.
    qelPut(area, "X", qelMakeInt(place.x));
    qelPut(area, "Y", qelMakeInt(place.y));
    qelPut(area, "Image", picture);
    qelRemoveKey(area, "Mask");
    if (kind == kFlag) {
        qelValue masks = qelResolve(getProperty("BandeiraMask"));
        qelValue cutName = medialayout::shortName(field(kName));
        if (masks.type() == QEL_TABLE_TYPE && qelContainsKey(masks, cutName))
            qelPut(area, "Mask", qelGet(masks, cutName));
    }
}

void MidiasForm::layoutMovingPicture()
{
    // Clears the size and mask a picture kind may have left, so the clip shows at its own size at
    // the kind's resource position (default 0, 0).
    qelValue area = control("FotoArea");
    if (area.isNil())
        return;
    bool anim = m_categoryId == kAnimation;
    qelRemoveKey(area, "W");
    qelRemoveKey(area, "H");
    qelRemoveKey(area, "Mask");
    qelPut(area, "X", qelMakeInt(getInt(anim ? "AnimClipX" : "VideoClipX", 0)));
    qelPut(area, "Y", qelMakeInt(getInt(anim ? "AnimClipY" : "VideoClipY", 0)));
    qelPut(area, "Image", field(kContent));
    if (hasText(field(kCaption)))
        setDisabled("Legenda", false, "Redraw");
}

namespace {

// Gives the text control its place and the scroll bar its strip when the layout is fixed.
void placeTextControl(const qelValue& control, const qelValue& rect, const qelValue& scrollRect)
{
    if (control.isNil())
        return;
    if (rect.type() == QEL_REGION_TYPE) {
        qelPut(control, "Hot Spot", rect);
        qelPut(control, "TextRegion", rect);
    }
    // The scroll table is written back into the control with its new region.
    qelValue scroll = qelGet(control, "Scroll");
    if (scroll.type() == QEL_TABLE_TYPE && scrollRect.type() == QEL_REGION_TYPE) {
        qelPut(scroll, "ScrollRegion", scrollRect);
        qelPut(control, "Scroll", scroll);
    }
}

} // namespace

void MidiasForm::layoutTexts()
{
    int32_t kind = m_categoryId;
    qelValue tabela = control("Tabela");
    // A chronology fits its title from the top and its body below the title's bottom. The resource
    // rect set first is the region fitTextControl starts from.
    if (kind == kChronology) {
        int32_t bottom = fitTextControl("Titulo", field(kChronoTitle), 0);
        placeTextControl(tabela, qelResolve(getProperty("OriCronoRect")), qelResolve(getProperty("OriCronoSRect")));
        fitTextControl("Tabela", field(kContent), bottom);
    } else if (kind == kBook) {
        qelValue title = control("Title");
        qelPerformAction(title, "Initialize");
        qelPerform(title, "SetText", field(kCaption));
        placeTextControl(tabela, qelResolve(getProperty("OriBookRect")), qelResolve(getProperty("OriBookSRect")));
        qelPerformAction(tabela, "Initialize");
        qelPerform(tabela, "SetText", field(kContent));
    } else if (kind == kTable) {
        // Tables stack the title, column header and body, each starting at the previous one's
        // bottom.
        int32_t bottom = fitTextControl("Titulo", field(kCaption), 0);
        bottom = fitTextControl("Header", field(kTableHeader), bottom);
        placeTextControl(tabela, qelResolve(getProperty("OriRect")), qelResolve(getProperty("OriSRect")));
        fitTextControl("Tabela", field(kContent), bottom);
    }
}

int32_t MidiasForm::fitTextControl(const char* name, const qelValue& text, int32_t top)
{
    qelValue c = control(name);
    if (c.isNil())
        return top;
    qelValue spot = qelGet(c, "Hot Spot");
    int32_t a = 0;
    int32_t d = 0;
    int32_t e = 0;
    // Line height is ascent plus descent plus the third metric read, e.g. 12 + 3 + 2 = 17.
    qelFontMetrics(qelGet(c, "Font"), &a, &d, nullptr, nullptr, &e, nullptr);
    // A control with no region gets its text unplaced, and the returned bottom is the given top.
    medialayout::TextPlace place = spot.type() == QEL_REGION_TYPE
        ? medialayout::fitText(text, qelLeft(spot), qelTop(spot), qelWidth(spot), qelHeight(spot), top, a + d + e,
              m_bottomLimit, m_tableMinLeft)
        : medialayout::TextPlace { false, 0, 0, 0, 0, text };
    int32_t bottom = top;
    if (place.fitted) {
        qelValue rect = qelRectValue(place.x, place.y, place.w, place.h);
        // The scroll bar is a 15-pixel strip at the right edge of the fitted rect: for x 10 and w
        // 400 it starts at 395.
        placeTextControl(c, rect, qelRectValue(place.x + place.w - 15, place.y, 15, place.h));
        bottom = place.bottom();
    }
    qelPerformAction(c, "Initialize");
    // A nil text is set as an empty string.
    qelPerform(c, "SetText", place.text.isNil() ? qelValue("") : place.text);
    return bottom;
}

void MidiasForm::handleControl(const qelValue& c)
{
    qelValue self = qelFormValue(this);
    qelControlObject* object = qelControlOf(c);
    qelValue name = object ? object->getProperty("Name") : qelNil;
    int32_t kind = m_categoryId;
    bool moving = kind == kAnimation || kind == kVideo;
    // A running clip is treated as ended before stepping, which stops both movie controls and
    // restores the play buttons.
    if (name == "Previous" || name == "Next") {
        if (moving)
            mediaNotify(qelNil, "ended");
        if (name == "Previous")
            previousMedia();
        else
            nextMedia();
    } else if (name == "Imprimir") {
        if (isPictureKind(kind))
            printMedia(field(kContent), field(kName), 0);
        else if (isTextKind(kind))
            print();
    } else if (name == "Copiar") {
        if (isPictureKind(kind))
            copyPicture();
    } else if (name == "Legenda") {
        // Only a video is stopped before the caption dialog opens; an animation keeps running.
        if (kind == kVideo)
            mediaNotify(qelNil, "ended");
        qelValue data = qelTable(1, 100, 75);
        qelPut(data, "Text", field(kCaption));
        runLinkDialog("CaptionDialog", data);
    } else if (name == "Play") {
        startMovie("Play", "Stop", "VideoControl");
    } else if (name == "Stop") {
        stopMovie("Stop", "Play", "VideoControl");
    } else if (name == "PlayA") {
        startMovie("PlayA", "StopA", "AnimControl");
    } else if (name == "StopA") {
        stopMovie("StopA", "PlayA", "AnimControl");
    } else if (name == "Verbetes") {
        runLinkDialog("VerbLink", field(kRelated));
    } else {
        // Names not handled here go to the base form.
        VLTextForm::handleControl(c);
    }
}

void MidiasForm::copyPicture()
{
    // The status shows around the copy; nothing is copied when the content is not an image.
    textpage::showStatus("Copiando");
    qelValue picture = field(kContent);
    if (picture.type() == QEL_IMAGE_TYPE)
        qelCopyImageToClipboard(picture);
    textpage::hideStatus("Copiando");
}

void MidiasForm::startMovie(const char* button, const char* stopButton, const char* controlName)
{
    // Buttons swap and m_playButton is remembered before the file is checked, so loadRecord and
    // mediaNotify can turn it back on. The clip opens from the file field plus ".avi".
    setDisabled(button, true, "Redraw");
    setDisabled(stopButton, false, "Redraw");
    m_playButton = qelValue(button);
    qelValue movie = control(controlName);
    qelValue file = field(kFile);
    if (movie.isNil() || !file.isString())
        return;
    qelPerform(movie, "Reinitialize", file + ".avi");
    setActiveControl(movie, 1);
    qelPerform(movie, "Show", qelTrue);
    qelPerform(movie, "Start", qelFalse);
}

void MidiasForm::stopMovie(const char* button, const char* playButton, const char* controlName)
{
    // m_playButton stays set, so a later "ended" or item change still finds the button to restore.
    setDisabled(button, true, "Redraw");
    setDisabled(playButton, false, "Redraw");
    qelPerformAction(control(controlName), "Stop");
}

void MidiasForm::mediaNotify(const qelValue& media, const qelValue& message)
{
    qelValue self = qelFormValue(this);
    // Only "ended" for a movie or for no media is handled here; any other message goes to the base
    // form.
    if ((media.isNil() || media.type() == QEL_MOVIE_TYPE) && message == "ended") {
        // A movie that ended by itself has nothing left to stop: its play button comes back on
        // and its stop button goes off, as after "Parar".
        if (m_playButton.isString()) {
            setDisabled(qelCString(m_playButton), false, "Redraw");
            // "PlayA" pairs with "StopA", and any other play button with "Stop".
            setDisabled(m_playButton == "PlayA" ? "StopA" : "Stop", true, "Redraw");
        }
        qelPerformAction(control("VideoControl"), "Stop");
        qelPerformAction(control("AnimControl"), "Stop");
        return;
    }
    VLTextForm::mediaNotify(media, message);
}

void MidiasForm::nextMedia()
{
    step(1);
}

void MidiasForm::previousMedia()
{
    step(-1);
}

void MidiasForm::step(int32_t delta)
{
    qelValue self = qelFormValue(this);
    int32_t count = m_browseList.type() == QEL_LIST_TYPE ? qelCount(m_browseList) : 0;
    // Nothing to step through: an empty list, or none.
    if (count == 0 || !m_lists)
        return;
    setWaitCursor(true);
    // A position outside the list (the item was not in its category's list) steps from its ends.
    int32_t position = m_position;
    if (position < 0 || position >= count)
        position = delta > 0 ? count - 1 : 0;
    // Wraps both ways: with 5 items, +1 from 4 gives 0 and -1 from 0 gives 4. From -1, +1 first
    // moves to 4 and then wraps to 0, while -1 goes to 4.
    position = delta > 0 ? (position + 1) % count : (position == 0 ? count - 1 : position - 1);
    int32_t mediaId = searchid::numberOf(qelIntAt(m_browseList, position));
    int32_t shownKind = m_categoryId;
    // A failed load leaves the item and position unchanged, but the window is still refreshed and
    // the input flushed.
    if (loadRecord(recordIdOf(*m_lists, mediaId))) {
        m_position = position;
        int32_t kind = qelIntValue(field(kKind));
        if (kind != shownKind) {
            // The new kind is laid out by opening the form again on the item: in full-list mode
            // it is found again by its media id, otherwise by its position in the list stepped
            // through. Opened without open data, the viewer steps through the current media list,
            // which a new table with the position finds again.
            qelValue data = m_openData.type() == QEL_TABLE_TYPE ? m_openData : qelTable(4, 100, 75);
            bool fullList = qelIsTrue(qelGet(data, "FullList"));
            qelPut(data, "Text", field(kName));
            qelPut(data, "Index", qelMakeInt(fullList ? mediaId : position));
            reenter(data);
        } else {
            draw();
        }
    }
    qelRefreshWindowArea(0, 0, 0, 0);
    qelFlushEvents(kInputEvents);
    setWaitCursor(false);
}

qelValue MidiasForm::historyText()
{
    // The history entry reopens in full-list mode, with the record's id field as the media id
    // "Index".
    qelValue history = qelTable(3, 100, 75);
    qelPut(history, "FullList", qelTrue);
    qelPut(history, "Index", field(kId));
    qelValue names = qelResolve(getProperty("MidiaNames"));
    int32_t kind = m_categoryId;
    qelValue kindName = names.type() == QEL_LIST_TYPE && kind >= 0 && kind < qelCount(names) ? qelGet(names, kind)
                                                                                              : qelValue("");
    qelPut(history, "History Text", qelValue("M\xED" "dias - ") + kindName + qelValue(": ") + field(kName));
    return history;
}

void MidiasForm::print()
{
    // Creates "PrintAttributes" when it is missing, sets title and text, and then the base form
    // prints.
    qelValue attributes = qelResolve(getProperty("PrintAttributes"));
    if (attributes.type() != QEL_TABLE_TYPE) {
        attributes = qelTable(4, 100, 75);
        setProperty("PrintAttributes", attributes);
    }
    qelPut(attributes, "Title", field(kName));
    qelPut(attributes, "Text", printedText());
    VLTextForm::print();
}

qelValue MidiasForm::printedText() const
{
    // The texts the screen sets above the body, in the screen's order: the chronology's title or
    // the book's or the table's caption, then the table's column headings. A table printed
    // without them would be numbers with no unit and no column names.
    int32_t kind = m_categoryId;
    qelValue title = kind == kChronology ? field(kChronoTitle) : field(kCaption);
    qelValue text = qelEmptyString();
    // Paragraph breaks are written as "\par" control words, two after the title and one after the
    // headings.
    if (hasText(title))
        text = text + title + "\\par\\par ";
    // The headings sit right over the rows, as on the screen.
    if (kind == kTable && hasText(field(kTableHeader)))
        text = text + field(kTableHeader) + "\\par ";
    qelValue body = field(kContent);
    // An empty body prints just the headings; with nothing at all, the result is an empty string.
    return hasText(body) ? text + body : text;
}

void MidiasForm::printMedia(const qelValue& picture, const qelValue& name, int32_t)
{
    // The third argument is unused; the page is printed through printPicturePage under a fixed
    // document name.
    PicturePage page;
    page.documentName = "VL98 - Midias";
    page.headerText = qelValue("Velarim 98 - ") + name;
    page.picture = picture;
    printPicturePage(*this, page);
}

// Registers MidiasForm in velarimClasses() so forms can be created by this class name.
QEL_REGISTER_CLASS(MidiasForm, velarimClasses(), 14);
