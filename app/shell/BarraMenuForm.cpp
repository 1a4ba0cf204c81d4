#include "app/shell/BarraMenuForm.h"

#include "app/shell/BackgroundCache.h"
#include "app/shell/MarkList.h"
#include "app/shell/SectionPages.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/TableKeys.h"
#include "framework/display/AppWindow.h"
#include "framework/display/Cursor.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Geometry.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/History.h"
#include "framework/ui/MediaServices.h"
#include "framework/ui/Perform.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The marks pop-up's sub-menu and the item it is enabled by.
constexpr const char* marksItem = "Lista de Marcados";



qelValue controlName(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    return object ? qelResolve(object->getProperty("Name")) : qelNil;
}

// A bar menu as it opens from the button pressed: above a button in the lower half of the screen
// (the bars at its foot), below one in the upper half (the icons at the top of the text pages),
// its left edge at the button's and the menu kept inside the screen. The menus' own origins fit
// the main menu's bar only: other bars hold other buttons (the Midias home's "Ajuda" stands
// where the main menu's "Historico" does).
qelValue besideButton(const qelValue& menu, const qelValue& control)
{
    // The main menu's menus end this far above the bar's buttons.
    constexpr int32_t gapAboveBar = 4;
    // Below a button at the top.
    constexpr int32_t gapBelowButton = 2;
    qelControlObject* button = qelControlOf(control);
    qelValue spot = button ? qelResolve(button->getProperty("Hot Spot")) : qelNil;
    if (!qelTableOf(menu) || spot.type() != QEL_REGION_TYPE)
        return menu;
    qelValue background = qelLoadImageResource(qelGet(menu, qelValue("Background")));
    bool below = qelTop(spot) < qelMediaHeight() / 2;
    // Why: a menu without a picture has no height to stand on; its own origin is kept.
    if (!below && background.type() != QEL_IMAGE_TYPE)
        return menu;
    int32_t width = background.type() == QEL_IMAGE_TYPE ? qelWidth(background) : 0;
    int32_t height = background.type() == QEL_IMAGE_TYPE ? qelHeight(background) : 0;
    qelValue placed = qelCopy(menu);
    qelPut(placed, qelValue("Origin X"), qelMakeInt(std::clamp(qelLeft(spot), 0, std::max(0, qelMediaWidth() - width))));
    int32_t y = below ? qelTop(spot) + qelHeight(spot) + gapBelowButton : std::max(0, qelTop(spot) - height - gapAboveBar);
    qelPut(placed, qelValue("Origin Y"), qelMakeInt(y));
    return placed;
}

// An integer from a result; a missing one is -1 (no position).
int32_t position(const qelValue& value)
{
    return value.isNil() ? -1 : qelIntValue(value);
}

// A new table as the menu bar makes them: room for four, growing by 100 %, 75 % full.
qelValue smallTable()
{
    return qelTable(4, 100, 75);
}

// A section of the almanac as the two menus that open it name it.
struct SectionRow {
    // The section menu's text.
    const char* menuText;
    // The main menu's button: the text without blanks or accents.
    const char* buttonName;
    // The screen the section menu opens.
    const char* menuForm;
    // The screen the main menu's button opens: the section's home as well, but for the agenda,
    // whose button opens the day view while the section menu opens the month view.
    const char* buttonForm;
};

// The almanac's sections and their home screens: the one table both menus read.
constexpr SectionRow sectionRows[] = {
    { "Verbetes", "Verbetes", "VerbHForm", "VerbHForm" },
    { "Agenda", "Agenda", "AgenMesForm", "AgenDiaForm" },
    { "Atlas", "Atlas", "AtlasHForm", "AtlasHForm" },
    { "Banco de Dados", "BancoDeDados", "BDadosHForm", "BDadosHForm" },
    { "Curiosidades", "Curiosidades", "CurioHForm", "CurioHForm" },
    { "Linha do Tempo", "LinhaDoTempo", "LinhaTempoForm", "LinhaTempoForm" },
    { "M\xED" "dias", "Midias", "JMidiaHForm", "JMidiaHForm" },
    { "Retrospectiva", "Retrospectiva", "RetrospectivaHF", "RetrospectivaHF" },
    { "Jogo", "Jogo", "Jogo0", "Jogo0" },
};

struct SearchRow {
    const char* text;
    const char* form;
};

// The word search's sections and the pages that show a found key.
constexpr SearchRow searchRows[] = {
    { "Agenda", "AgenDiaForm" },
    { "Atlas", sectionPageForm(SectionPage::Map) },
    { "Curiosidades", "CurioHForm" },
    { "Linha do Tempo", "LinhaTempoForm" },
    { "M\xED" "dias", sectionPageForm(SectionPage::Media) },
    { "Retrospectiva", "RetroForm" },
    { "Verbetes", sectionPageForm(SectionPage::Entry) },
};

// The form of the row whose key equals the text; nullptr for any other text, or no text.
template<typename Row, size_t count>
const char* formFor(const Row (&rows)[count], const char* Row::*key, const char* Row::*form, const qelValue& text)
{
    if (!text.isString())
        return nullptr;
    for (const Row& row : rows) {
        if (text == row.*key)
            return row.*form;
    }
    return nullptr;
}

qelValue lastSearch;

} // namespace

qelValue& velarimLastSearchResult()
{
    return lastSearch;
}

void velarimReleaseLastSearchResult()
{
    lastSearch = qelNil;
}

const char* velarimSectionForm(const qelValue& text)
{
    return formFor(sectionRows, &SectionRow::menuText, &SectionRow::menuForm, text);
}

const char* velarimSectionButtonForm(const qelValue& name)
{
    return formFor(sectionRows, &SectionRow::buttonName, &SectionRow::buttonForm, name);
}

void BarraMenuForm::open(const qelValue& data)
{
    qelMediaFormObject::open(data);
    if (hasProperty("SubMenus"))
        m_subMenus = getProperty("SubMenus");
    if (anyMarkShown())
        enableMenuItem("PopUpMenu", marksItem);
    else
        disableMenuItem("PopUpMenu", marksItem);
    m_categoryMenus = qelResolve(getProperty("Trio"));
    if (!m_categoryKey.isNil() && !m_categoryMenus.isNil()) {
        qelTableObject* trio = qelTableOf(m_categoryMenus);
        m_categoryMenus = trio && trio->find(m_categoryKey) >= 0 ? qelResolve(trio->get(m_categoryKey)) : qelNil;
    }
}

qelValue BarraMenuForm::loadBackground(const qelValue& name)
{
    return BackgroundCache::instance().load(name);
}

void BarraMenuForm::handleControl(const qelValue& control)
{
    qelValue name = controlName(control);
    if (!name.isString()) {
        qelMediaFormObject::handleControl(control);
        return;
    }
    if (name == "MainHome") {
        goToForm("MainForm", qelNil);
    } else if (name == "Velarim") {
        showSectionMenu(control);
    } else if (name == "Busca") {
        runSearch();
    } else if (name == "Marcador") {
        showMarksMenu(control);
    } else if (name == "GoBack") {
        goHistory(1);
    } else if (name == "Historico") {
        showHistory();
    } else if (name == "Internet") {
        showInternetMenu(control);
    } else if (name == "Ajuda") {
        showHelpMenu(control);
    } else if (name == "Minimizar") {
        if (qelEnvironment* environment = qelCurrentEnv())
            qelMinimizeMainWindow(environment->mainWindow);
    } else if (name == "Sair") {
        qelSetCursor(qelWaitCursor());
        qelPostQuit();
    } else if (name == "MCategName" && !m_categoryMenus.isNil()) {
        showMainCategoryMenu();
    } else if (name == "SCategName" && !m_categoryMenus.isNil()) {
        if (!showSubcategoryMenu(control))
            qelMediaFormObject::handleControl(control);
    } else if (name == "ItemName" && !m_categoryMenus.isNil()) {
        showItemMenu();
    } else {
        qelMediaFormObject::handleControl(control);
    }
}

void BarraMenuForm::mediaNotify(const qelValue& media, const qelValue& message)
{
    qelMediaFormObject::mediaNotify(media, message);
}

int32_t BarraMenuForm::markerCommand(const qelValue& text)
{
    if (!(text == "Roteiros"))
        return 1;
    qelValue data = smallTable();
    qelPut(data, qelValue("VerbID"), qelMakeInt(m_entryId));
    qelPut(data, qelValue("VerbTit"), m_entryTitle);
    qelRunDialog("VBCRDialog", data);
    return 0;
}

void BarraMenuForm::showSectionMenu(const qelValue& button)
{
    const char* menu = getProperty("Form Name") == "MainForm" ? "VelarimMenuMF" : "VelarimMenu";
    qelValue choice = qelRunDialog("PopUpMenu", besideButton(qelLoadResource(menu), button));
    if (!tableHolds(choice, "Text"))
        return;
    if (const char* form = velarimSectionForm(tableEntry(choice, "Text")))
        goToForm(form, qelNil);
}

void BarraMenuForm::runSearch()
{
    qelValue found = qelRunDialog("BuscaDialog", lastSearch);
    if (!qelTableOf(found))
        return;
    // The same table: what the steps below change is what the next search starts from.
    lastSearch = found;
    if (!tableHolds(found, "Text"))
        return;
    // "Section: key": the section before the colon, the key after the colon and its blank.
    qelValue text = tableEntry(found, "Text");
    if (!text.isString())
        return;
    int32_t length = qelCount(text);
    int32_t colon = qelFindString(text, ":", 0);
    // A text without a colon, or with nothing after it and its blank, names no key: it opens
    // nothing rather than a key cut from the section's name.
    if (colon < 0 || length - colon - 2 <= 0)
        return;
    qelValue section = qelLeft(text, colon);
    qelValue key = qelRight(text, length - colon - 2);
    qelPut(found, qelValue("Text"), key);
    const char* form = formFor(searchRows, &SearchRow::text, &SearchRow::form, section);
    if (!form)
        return;
    if (std::strcmp(form, "RetroForm") == 0) {
        qelPut(found, qelValue("Text"), "->" + key);
        qelPut(found, qelValue("Mes"), qelFalse);
    }
    goToForm(form, found);
}

void BarraMenuForm::showMarksMenu(const qelValue& button)
{
    // The sub-menu's description, a copy carrying the user's marks as its browse list: those of
    // the entries this content has (a mark made on another disk shows there only).
    qelValue marks = qelCopy(qelLoadResource(marksItem));
    if (!qelTableOf(marks))
        marks = smallTable();
    qelPut(marks, qelValue("BrowseList"), shownMarks());
    qelValue cascade = smallTable();
    qelPut(cascade, qelValue(marksItem), marks);
    qelValue menu = qelLoadResource("MarcadorMenu");
    if (qelTableOf(menu))
        qelPut(menu, qelValue("CascadeTable"), cascade);
    qelValue choice = qelRunDialog("PopUpMenu", besideButton(menu, button));
    if (!tableHolds(choice, "Text"))
        return;
    if (markerCommand(tableEntry(choice, "Text")) != 0 && anyMarkShown())
        goToForm(sectionPageForm(SectionPage::Entry), choice);
}

void BarraMenuForm::runLinkDialog(const char* dialog, const qelValue& data)
{
    qelValue self = qelFormValue(this);
    qelValue result = qelRunDialog(dialog, data);
    if (qelIsTrue(tableEntry(result, "Jump")))
        goToForm(tableEntry(result, "Form"), tableEntry(result, "Data"));
}

void BarraMenuForm::showHistory()
{
    qelValue choice = qelDoDialog("HistoryDlg");
    if (!qelTableOf(choice) || tableEntry(choice, "Jump Form").isNil())
        return;
    // The screen chosen opens with the data it was left with; the screen shown is recorded.
    goToForm(tableEntry(choice, "Jump Form"), tableEntry(choice, "Jump Table"));
}

void BarraMenuForm::showInternetMenu(const qelValue& button)
{
    qelValue choice = qelRunDialog("PopUpMenu", besideButton(qelLoadResource("InternetMenu"), button));
    if (!tableHolds(choice, "Text"))
        return;
    qelValue text = tableEntry(choice, "Text");
    const char* address = nullptr;
    if (text == "Registro Eletr\xF4nico")
        runLinkDialog("RegistroDialog", qelNil);
    else if (text == "Entrar na Internet")
        address = "URLHomePage";
    else if (text == "Atualizar Conte\xFA" "do")
        address = "URLDownLoad";
    if (address && velarimShellHooks().openInternetPage)
        velarimShellHooks().openInternetPage(qelGetSetting(address));
}

void BarraMenuForm::showHelpMenu(const qelValue& button)
{
    qelValue choice = qelRunDialog("PopUpMenu", besideButton(qelLoadResource("AjudaMenu"), button));
    if (!tableHolds(choice, "Text"))
        return;
    qelValue text = tableEntry(choice, "Text");
    if (text == "Cr\xE9" "ditos") {
        goToForm("CreditsForm", qelNil);
    } else if (text == "\xCDndice") {
        // The index, as the item says, at the class's topic (the section screens' is the page's
        // index); F1 opens the section about the screen instead.
        qelShowApplicationHelp(helpContext());
    } else if (text == "Sobre o Velarim") {
        qelDoDialog("SobreDlg");
    } else if (text == "Prefer\xEAncias") {
        qelDoDialog("PrefsDlg");
        // The dialog may have changed how videos play: the screen's players take it up.
        for (const char* player : { "VideoControl", "AnimControl" }) {
            if (hasProperty(player))
                qelPerformAction(qelResolve(getProperty(player)), "Initialize");
        }
    }
}

void BarraMenuForm::showMainCategoryMenu()
{
    qelValue choice = qelRunDialog("PopUpMenu1", m_categoryMenus);
    if (!tableHolds(choice, "Index"))
        return;
    qelValue subcategory = qelResolve(getProperty("SCategName"));
    if (qelControlOf(subcategory))
        qelPerformAction(subcategory, "DiscardBK");
    goToForm(getProperty("Form Name"), choice);
}

bool BarraMenuForm::showSubcategoryMenu(const qelValue& control)
{
    if (!m_currentCategory.isString())
        return false;
    qelValue menu = qelCopy(qelGet(tableEntry(m_categoryMenus, "CascadeTable"), m_currentCategory));
    // A category the description does not hold has no pop-up: the click does nothing.
    if (!qelTableOf(menu))
        return true;
    qelPut(menu, qelValue("Origin X"), getProperty("SCategXPos"));
    qelPut(menu, qelValue("Origin Y"), getProperty("SCategYPos"));
    qelTableOf(menu)->remove("UseDefaultPosition");
    qelValue choice = qelRunDialog(tableEntry(menu, "DlgName"), menu);
    if (!tableHolds(choice, "Index"))
        return true;
    qelValue formName = getProperty("Form Name");
    if (formName.isNil()) {
        // Without a screen of its own the choice names an information page by its position.
        qelValue pages = qelResolve(qelLoadResource("ValidInfos"));
        int32_t index = position(tableEntry(choice, "Index"));
        qelListObject* list = qelListObjectOf(pages);
        if (list && index >= 0 && index < list->count)
            goToForm(qelResolve(list->elementAt(index)), qelNil);
        return true;
    }
    qelPerformAction(control, "DiscardBK");
    goToForm(formName, choice);
    return true;
}

void BarraMenuForm::showItemMenu()
{
    qelValue menu = qelResolve(getProperty("Item"));
    if (!qelTableOf(menu))
        return;
    qelPut(menu, qelValue("SCatID"), qelMakeInt(m_categoryId));
    qelValue choice = qelRunDialog(tableEntry(menu, "DlgName"), menu);
    if (tableHolds(choice, "Index"))
        goToForm(getProperty("Form Name"), choice);
}
