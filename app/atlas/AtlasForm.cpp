#include "app/atlas/AtlasForm.h"

#include "app/atlas/AtlasThemes.h"
#include "app/atlas/records/AtlasRecords.h"
#include "app/shell/CategoryLists.h"
#include "app/shell/DBLists.h"
#include "app/shell/SectionPages.h"
#include "app/shell/ShellClass.h"
#include "app/shell/TextPage.h"
#include "app/shell/TrimBlanks.h"
#include "app/shell/records/MediaRecords.h"
#include "framework/display/Cursor.h"
#include "framework/display/Geometry.h"
#include "framework/display/Image.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Archive.h"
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

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The atlas's kind in DBLists and the media library's.
constexpr int32_t atlasKind = 4;
constexpr int32_t mediaKind = 1;
constexpr int32_t entryKind = 0;

// The mouse-down, mouse-up, key-down and key-up events: what a click or key made while a map
// was being drawn left in the queue.
constexpr int32_t queuedInput = 0x3A0;

// The two countries with a regional map of their own, and the maps their buttons open (cp1252).
const char* const unitedStates = "Estados Unidos";
const char* const unitedStatesEast = "Estados Unidos, costa leste";
const char* const russia = "Federa\xE7\xE3o Russa";
const char* const russiaWest = "Federa\xE7\xE3o Russa, parte ocidental";

// The notice of the printed map's footer; the page number follows after six blanks.
const char* const printNotice = "Velarim 98 - Atlas. Fronteiras de Natural Earth (dom\xEDnio p\xFA" "blico).";

// A map record as the page reads it (AtlasRecords.h): the texts and numbers it shows where it
// shows them; a map may lack an anthem and further data.
bool holdsMapRecord(const qelValue& record)
{
    using namespace atlasrecord;
    return qelRecordHolds(record,
        { { nameElement, { QEL_STRING_TYPE } }, { categoryElement, { QEL_INT_TYPE } },
            { flagElement, { QEL_STRING_TYPE } }, { mapElement, { QEL_STRING_TYPE } },
            { anthemElement, { QEL_STRING_TYPE, QEL_NIL_TYPE } }, { textElement, { QEL_STRING_TYPE } },
            { moreElement, { QEL_STRING_TYPE, QEL_NIL_TYPE } }, { xElement, { QEL_INT_TYPE } },
            { yElement, { QEL_INT_TYPE } } });
}

bool isEmptyText(const qelValue& value)
{
    return value.isNil() || (value.isString() && qelCount(value) == 0) || !value.isString();
}

bool holdsText(const qelValue& value)
{
    return value.type() == QEL_TABLE_TYPE && qelContainsKey(value, "Text");
}

// A picture's size fitted into a box: as it is when it fits, else shrunk to the box keeping its
// proportions (never below one pixel).
std::pair<int32_t, int32_t> fittedSize(int32_t w, int32_t h, int32_t boxW, int32_t boxH)
{
    if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0 || (w <= boxW && h <= boxH))
        return { w, h };
    if (int64_t(w) * boxH > int64_t(h) * boxW)
        return { boxW, std::max<int32_t>(1, int32_t(int64_t(h) * boxW / w)) };
    return { std::max<int32_t>(1, int32_t(int64_t(w) * boxH / h)), boxH };
}

// Shows the picture in the bitmap control centred in the box, shrunk to fit it: a flag or a map
// larger than its place would otherwise cover the texts and buttons around it.
void showFitted(qelControlObject* bitmap, const qelValue& picture, const qelValue& box)
{
    auto [w, h] = fittedSize(qelWidth(picture), qelHeight(picture), qelWidth(box), qelHeight(box));
    bitmap->setProperty("X", qelMakeInt(qelLeft(box) + (qelWidth(box) - w) / 2));
    bitmap->setProperty("Y", qelMakeInt(qelTop(box) + (qelHeight(box) - h) / 2));
    bitmap->setProperty("W", qelMakeInt(w));
    bitmap->setProperty("H", qelMakeInt(h));
    bitmap->setProperty("Image", picture);
}

void setWaitCursor()
{
    qelEnvironmentServices& services = qelServices();
    services.setCursor(services.waitCursor());
}

} // namespace

PicturePage atlasMapPage(const qelValue& picture, const qelValue& title)
{
    PicturePage page;
    page.documentName = "VL98 - Mapa";
    page.headerText = qelValue("Velarim 98 - ") + (title.isString() ? title : qelValue(""));
    page.footerPrefix = qelValue(printNotice) + "      ";
    page.picture = picture;
    return page;
}

qelValue AtlasForm::control(const char* name)
{
    qelValue value = qelResolve(getProperty(name));
    return qelControlOf(value) ? value : qelNil;
}

void AtlasForm::setControlProperty(const char* name, const char* key, const qelValue& value)
{
    if (qelControlObject* object = qelControlOf(control(name)))
        object->setProperty(key, value);
}

void AtlasForm::setButtonImages(const qelValue& button, const char* up, const char* over, const char* down)
{
    qelControlObject* object = qelControlOf(button);
    if (!object)
        return;
    object->setProperty("UpImage", getProperty(up));
    object->setProperty("RolloverImage", getProperty(over));
    object->setProperty("DownImage", getProperty(down));
}

qelValue AtlasForm::countryName() const
{
    qelValue name = m_map.name();
    if (name == unitedStatesEast)
        return qelValue(unitedStates);
    if (name == russiaWest)
        return qelValue(russia);
    return name;
}

bool AtlasForm::hasEntry() const
{
    qelValue name = countryName();
    if (!name.isString() || qelCount(name) == 0)
        return false;
    // The entry the entry page opens on the name: the entries' index by the name in small letters.
    return DBLists::instance().idListGet(entryKind, trimBlanks(qelLowerCase(name))) >= 0;
}

void AtlasForm::loadMapRecord(int32_t id)
{
    // A record of another shape is told as damage of Atlas.DAT; one that cannot be read gives an
    // empty page rather than a page of another map.
    qelValue record = DBLists::instance().checkedRecord(id, atlasKind, holdsMapRecord);
    m_map = AtlasMapRecord(record);
    m_shownId = id;
}

bool AtlasForm::loadMediaRecord(const qelValue& file)
{
    if (!file.isString())
        return false;
    int32_t id = DBLists::instance().idOfName("MDB_FNAME", file);
    if (id < 0)
        return false;
    m_mediaRecord = DBLists::instance().record(id, mediaKind);
    return m_mediaRecord.type() == QEL_LIST_TYPE;
}

void AtlasForm::open(const qelValue& data)
{
    qelValue self = qelFormValue(this);
    m_mapIndex = 0;
    m_countryPanelShown = 0;
    m_shownId = -1;
    loadResourceTable();
    qelValue name = holdsText(data) ? qelGet(data, "Text") : data;
    setMap(name);
    m_underXMarker = qelNil;
    m_underYMarker = qelNil;
    setUpMarkers();
    BarraMenuForm::open(name);
}

void AtlasForm::reenter(const qelValue& data)
{
    qelValue self = qelFormValue(this);
    setControlProperty(unitedStates, "Disabled", qelTrue);
    setControlProperty(russia, "Disabled", qelTrue);
    qelValue name = data;
    if (holdsText(data)) {
        if (qelContainsKey(data, "MCDataShown"))
            m_countryPanelShown = qelIsTrue(qelGet(data, "MCDataShown")) ? 1 : 0;
        name = qelGet(data, "Text");
    }
    m_underXMarker = qelNil;
    m_underYMarker = qelNil;
    setMap(name);
    setUpMarkers();
    draw();
}

void AtlasForm::setMap(const qelValue& data)
{
    int32_t id = 0;
    if (data.isString()) {
        id = DBLists::instance().idOfName("DBL_IDLIST", qelLowerCase(data));
        // A name the atlas does not hold keeps the map shown (the first one on a new page).
        if (id < 0)
            id = m_shownId >= 0 ? m_shownId : 0;
    }
    loadMapRecord(id);

    qelValue category = m_map.category();
    int32_t n = category.isNil() ? 0 : qelIntValue(category);
    std::string key = "Cat" + std::to_string(n);
    setProperty("Background Image", getProperty((key + " BkImage").c_str()));
    qelValue label = control("SCategName");
    if (qelControlObject* object = qelControlOf(label)) {
        object->setProperty("Foreground Color", getProperty((key + " TxColor").c_str()));
        qelPerformAction(label, "Initialize");
    }
    if (n != m_categoryId) {
        m_categoryId = n;
        m_currentCategory = getProperty(key.c_str());
    }
    setControlProperty(unitedStates, "Disabled", qelMakeBoolean(data == unitedStates ? 0 : 1));
    setControlProperty(russia, "Disabled", qelMakeBoolean(data == russia ? 0 : 1));

    m_categoryMaps = loadATCatList(n, 1);
    m_mapIndex = 0;
    if (m_categoryMaps.type() == QEL_LIST_TYPE) {
        m_mapIndex = qelIndexOf(m_categoryMaps, qelMakeInt(id));
        if (m_mapIndex < 0)
            m_mapIndex = 0;
    }
}

void AtlasForm::setUpMarkers()
{
    const char* prefix = m_map.category() == qelMakeInt(atlasrecord::continentsCategory) ? "BLoc" : "MLoc";
    std::string p = prefix;
    m_xMarkerImage = qelLoadImageResource(qelResolve(getProperty((p + "XI").c_str())));
    m_yMarkerImage = qelLoadImageResource(qelResolve(getProperty((p + "YI").c_str())));
    m_yMarkerX = getInt((p + "XPos").c_str(), 0);
    m_xMarkerY = getInt((p + "YPos").c_str(), 0);
}

void AtlasForm::draw()
{
    qelValue self = qelFormValue(this);
    setControlProperty("HinoButton", "Disabled", qelMakeBoolean(isEmptyText(m_map.anthem()) ? 1 : 0));
    // "Verbete" opens the country's entry: a map without one (a continent, a country the entries
    // do not cover) has nothing to open.
    setControlProperty("GotoVerbete", "Disabled", qelMakeBoolean(hasEntry() ? 0 : 1));

    qelValue countryText = control("CountryDataText");
    qelPerformAction(countryText, "Initialize");
    qelPerform(countryText, "SetText", m_map.text());
    qelValue texto = control("Texto");
    qelPerformAction(texto, "Initialize");
    if (auto* label = dynamic_cast<StaticText*>(qelControlOf(control("SCategName"))))
        label->setText(m_map.name().isString() ? m_map.name() : qelValue(" "), 1);

    qelValue more = m_map.more();
    qelValue panelButton = control("MoreCountryData");
    // "Mais dados" opens the further data: a map without any (a continent, a regional map) has
    // nothing to open, as "Hino" and "Verbete" then have not.
    setControlProperty("MoreCountryData", "Disabled", qelMakeBoolean(isEmptyText(more) ? 1 : 0));
    if (m_countryPanelShown && !isEmptyText(more)) {
        qelPerform(texto, "SetText", more);
        setControlProperty("Texto", "Hidden", qelFalse);
        setButtonImages(panelButton, "VerMapaUp", "VerMapaRO", "VerMapaDn");
    } else {
        qelPerform(texto, "SetText", qelValue(" "));
        setControlProperty("Texto", "Hidden", qelTrue);
        setButtonImages(panelButton, "MCDataUp", "MCDataRO", "MCDataDn");
    }

    // The map, centred in "MapaAdjust"; a map whose media record is missing shows nothing.
    qelValue picture = loadMediaRecord(m_map.map()) ? qelGet(m_mediaRecord, mediarecord::contentElement) : qelNil;
    qelValue area = control("MapaAdjust");
    if (qelControlObject* mapa = qelControlOf(control("Mapa"))) {
        bool hasPicture = picture.type() == QEL_IMAGE_TYPE && !area.isNil();
        if (hasPicture)
            showFitted(mapa, picture, area);
        mapa->setProperty("Hidden", qelMakeBoolean(m_countryPanelShown || !hasPicture ? 1 : 0));
    }
    showFlag(m_map.flag());

    // The form's draw paints the background anew (another category's band after a jump): what
    // the title saved under itself before belongs to the old screen and must not come back.
    qelPerformAction(control("SCategName"), "DiscardBK");
    BarraMenuForm::draw();
    drawMarkers();
}

void AtlasForm::drawMarkers()
{
    // Only the markers' own rectangles move: what lay under them is put back, then grabbed at the
    // new places.
    if (!m_underXMarker.isNil())
        qelShowImageAt(m_underXMarker, m_xMarkerX, m_xMarkerY, 0, 0, 0, 0);
    if (!m_underYMarker.isNil())
        qelShowImageAt(m_underYMarker, m_yMarkerX, m_yMarkerY, 0, 0, 0, 0);
    qelRefreshWindowArea(0, 0, 0, 0);
    qelValue x = m_map.x();
    qelValue y = m_map.y();
    m_xMarkerX = x.isNil() ? 0 : qelIntValue(x);
    m_yMarkerY = y.isNil() ? 0 : qelIntValue(y);
    m_underXMarker = qelNil;
    m_underYMarker = qelNil;
    if (m_xMarkerImage.type() == QEL_IMAGE_TYPE) {
        m_underXMarker = qelGrabWindowImage(m_xMarkerX, m_xMarkerY, qelWidth(m_xMarkerImage), qelHeight(m_xMarkerImage));
        qelShowImageAt(m_xMarkerImage, m_xMarkerX, m_xMarkerY, 0, 0, 0, 0);
    }
    if (m_yMarkerImage.type() == QEL_IMAGE_TYPE) {
        m_underYMarker = qelGrabWindowImage(m_yMarkerX, m_yMarkerY, qelWidth(m_yMarkerImage), qelHeight(m_yMarkerImage));
        qelShowImageAt(m_yMarkerImage, m_yMarkerX, m_yMarkerY, 0, 0, 0, 0);
    }
}

void AtlasForm::showFlag(const qelValue& flagFile)
{
    qelValue picture = qelNil;
    if (flagFile.isString() && !(flagFile == atlasrecord::noFlag) && loadMediaRecord(flagFile))
        picture = qelGet(m_mediaRecord, mediarecord::thumbnailElement);
    // No flag, or a flag the media library does not hold: the "no flag" picture.
    if (picture.type() != QEL_IMAGE_TYPE)
        picture = qelLoadImageResource(qelValue("NoFlag"));
    qelControlObject* flag = qelControlOf(control("Bandeira"));
    if (!flag)
        return;
    // The flag's place is the control's hot spot; the country's data start below it.
    qelValue box = flag->getProperty("Hot Spot");
    if (picture.type() == QEL_IMAGE_TYPE && box.type() == QEL_REGION_TYPE)
        showFitted(flag, picture, box);
    else
        flag->setProperty("Image", picture);
}

void AtlasForm::handleControl(const qelValue& control)
{
    qelValue self = qelFormValue(this);
    qelControlObject* object = qelControlOf(control);
    qelValue name = object ? object->getProperty("Name") : qelNil;
    if (name == "PrevMapa") {
        previousMap();
    } else if (name == "NextMapa") {
        nextMap();
    } else if (name == "MCategName" && !m_categoryMenus.isNil()) {
        qelValue choice = qelRunDialog("PopUpMenu1", m_categoryMenus);
        if (choice.type() == QEL_TABLE_TYPE && qelContainsKey(choice, "Index")) {
            qelPerformAction(this->control("SCategName"), "DiscardBK");
            // An item may show a text of its own and stand for a theme's name.
            qelPut(choice, "Text", atlasMenuChoiceName(m_categoryMenus, choice));
            chooseTheme(choice);
        }
    } else if (name == "Imprimir") {
        if (m_countryPanelShown) {
            print();
        } else {
            qelValue picture = loadMediaRecord(m_map.map()) ? qelGet(m_mediaRecord, mediarecord::contentElement) : qelNil;
            printMap(picture, m_map.name());
        }
    } else if (name == "Copiar") {
        if (m_countryPanelShown)
            copyText(countryName(), m_map.more());
        else
            copyMap();
    } else if (name == "MidiaZoom") {
        loadMediaRecord(m_map.flag());
    } else if (name == "GotoVerbete") {
        textpage::openPageLink(SectionPage::Entry, countryName(), linkActions());
    } else if (name == unitedStates) {
        velarimOpenSectionPage(*this, SectionPage::Map, qelValue(unitedStatesEast));
    } else if (name == russia) {
        velarimOpenSectionPage(*this, SectionPage::Map, qelValue(russiaWest));
    } else if (name == "MoreCountryData") {
        toggleCountryPanel(control);
    } else if (name == "HinoButton") {
        if (!isEmptyText(m_map.anthem()))
            qelMediaFormObject::playSound(qelValue("Sounds\\") + m_map.anthem() + ".mid", 0);
    } else if (name == "Bandeira") {
        qelValue flag = m_map.flag();
        if (flag.isString() && !(flag == atlasrecord::noFlag))
            velarimOpenSectionPage(*this, SectionPage::Media, flag);
    } else if (name == "VideoControl") {
        atlasStopVideo(control);
    } else {
        VLTextForm::handleControl(control);
    }
}

void AtlasForm::showPanelButton(const qelValue& button, const char* up, const char* over, const char* down)
{
    setButtonImages(button, up, over, down);
    qelPerformAction(button, "Redraw");
    // The pointer rests on the button it pressed: the screen its rollover took before the press
    // shows the other caption, which leaving would put back. The rollover starts again over the
    // new caption, so the button keeps naming what its next press does.
    qelControlObject* object = qelControlOf(button);
    if (object && object == qelControlOf(rolloverControl) && object->isEnabled())
        rolloverState = object->rolloverOn(0, 0, 0);
}

void AtlasForm::toggleCountryPanel(const qelValue& button)
{
    qelValue texto = control("Texto");
    qelValue mapa = control("Mapa");
    if (m_countryPanelShown) {
        showPanelButton(button, "MCDataUp", "MCDataRO", "MCDataDn");
        qelPerform(texto, "SetText", qelValue(" "));
        qelPerformAction(texto, "Draw");
        setControlProperty("Texto", "Hidden", qelTrue);
        // The title band keeps the map's name: the page still shows that map.
        if (auto* label = dynamic_cast<StaticText*>(qelControlOf(control("SCategName"))))
            label->setText(m_map.name().isString() ? m_map.name() : qelValue(" "), 1);
        setControlProperty("Mapa", "Hidden", qelFalse);
        qelPerformAction(mapa, "Draw");
        m_countryPanelShown = 0;
        return;
    }
    qelValue more = m_map.more();
    if (isEmptyText(more))
        return;
    showPanelButton(button, "VerMapaUp", "VerMapaRO", "VerMapaDn");
    setControlProperty("Mapa", "Hidden", qelTrue);
    qelPerformAction(mapa, "Draw");
    qelPerformAction(texto, "Initialize");
    qelPerform(texto, "SetText", more);
    setControlProperty("Texto", "Hidden", qelFalse);
    qelPerformAction(texto, "Draw");
    m_countryPanelShown = 1;
}

void AtlasForm::copyMap()
{
    textpage::showStatus("Copiando");
    qelRefreshWindowArea(0, 0, 0, 0);
    if (loadMediaRecord(m_map.map()))
        qelCopyImageToClipboard(qelGet(m_mediaRecord, mediarecord::contentElement));
    textpage::hideStatus("Copiando");
}

void AtlasForm::nextMap()
{
    // An empty or missing category list has nothing to step through.
    if (m_categoryMaps.type() != QEL_LIST_TYPE || qelCount(m_categoryMaps) == 0)
        return;
    setWaitCursor();
    m_mapIndex += 1;
    if (m_mapIndex >= qelCount(m_categoryMaps))
        m_mapIndex = 0;
    showSteppedMap();
}

void AtlasForm::previousMap()
{
    if (m_categoryMaps.type() != QEL_LIST_TYPE || qelCount(m_categoryMaps) == 0)
        return;
    setWaitCursor();
    if (m_mapIndex <= 0 || m_mapIndex > qelCount(m_categoryMaps))
        m_mapIndex = qelCount(m_categoryMaps);
    m_mapIndex -= 1;
    showSteppedMap();
}

void AtlasForm::showSteppedMap()
{
    m_mapId = qelIntValue(qelGet(m_categoryMaps, m_mapIndex));
    loadMapRecord(m_mapId);
    qelPerformAction(control("Mapa"), "DiscardBK");
    draw();
    qelRefreshWindowArea(0, 0, 0, 0);
    // Clicks and keys made while the map was drawn are dropped, not replayed.
    qelFlushEvents(queuedInput);
    qelSetCursor(qelArrowCursor());
}

void AtlasForm::chooseTheme(const qelValue& choice)
{
    qelValue text = qelGet(choice, "Text");
    AtlasTheme theme = atlasTheme(text);
    if (theme.video)
        playThemeVideo(qelValue(theme.video), theme.untilStopped);
    else if (theme.infoPage)
        atlasShowInfoPage(*this, qelValue(theme.infoPage));
    else
        velarimOpenSectionPage(*this, SectionPage::Map, text);
}

void AtlasForm::playThemeVideo(const qelValue& name, bool untilStopped)
{
    if (atlasPlayVideo(*this, name, untilStopped))
        setVideoActive(1);
}

qelValue AtlasForm::historyText()
{
    qelValue table = qelTable(4, 100, 75);
    qelValue name = m_map.name().isString() ? m_map.name() : qelValue("");
    qelPut(table, "History Text", qelValue("Atlas: ") + name);
    qelPut(table, "Text", name);
    qelPut(table, "MCDataShown", qelMakeBoolean(m_countryPanelShown));
    return table;
}

void AtlasForm::print()
{
    qelValue attributes = qelResolve(getProperty("PrintAttributes"));
    if (attributes.type() == QEL_TABLE_TYPE) {
        qelPut(attributes, "Title", m_map.name());
        qelPut(attributes, "Text", m_map.more());
    }
    VLTextForm::print();
}

void AtlasForm::printMap(const qelValue& picture, const qelValue& title)
{
    printPicturePage(*this, atlasMapPage(picture, title));
}

QEL_REGISTER_CLASS(AtlasForm, velarimClasses(), 16);
