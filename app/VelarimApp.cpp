#include "app/VelarimApp.h"

#include "app/WaitingChanges.h"
#include "app/atlas/database/SavedSearches.h"
#include "app/personal/InternetLauncher.h"
#include "app/reference/MidiasForm.h"
#include "app/reference/TourFile.h"
#include "app/shell/BackgroundCache.h"
#include "app/shell/BarraMenuForm.h"
#include "app/shell/CategoryLists.h"
#include "app/shell/DBLists.h"
#include "app/shell/MarkList.h"
#include "app/shell/Preferences.h"
#include "app/shell/Registrations.h"
#include "app/shell/SectionPages.h"
#include "app/shell/ShellClass.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/TextPage.h"
#include "app/shell/UserFiles.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/Fade.h"
#include "framework/display/PaletteObject.h"
#include "framework/display/Transition.h"
#include "framework/display/Volume.h"
#include "framework/display/WindowServices.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/Print.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/Stream.h"
#include "framework/runtime/Table.h"
#include "framework/ui/DialogObject.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/History.h"
#include "framework/ui/Navigation.h"

#include <string>

namespace {

// The period of the timer that drives help boxes, menu cascades and the screens' own ticks.
constexpr int32_t timerPeriodMs = 250;

bool firstWordIsAgenda(const qelValue& commandLine)
{
    if (commandLine.type() != QEL_LIST_TYPE || qelCount(commandLine) < 1)
        return false;
    qelValue first = qelGet(commandLine, 0);
    // Exact case: "agenda" starts the almanac.
    return first.isString() && std::string(qelCString(first)) == "Agenda";
}

} // namespace

VelarimApp::VelarimApp(const qelValue& commandLine)
    : qelAppEnvironment(commandLine)
{
    standAloneAgenda = firstWordIsAgenda(commandLine) ? 1 : 0;
    makeCurrent();
    setBoolSetting("ShowIntro", 1);
    setBoolSetting("PlayNarrator", 1);
    setBoolSetting("RolloverHelp", 1);
    setBoolSetting("SoundEffects", 1);
    setBoolSetting("ShowFullScreen", 0);
    setBoolSetting("TestMode", 0);
    velarimRegisterClassPrototypes();
    // A screen name that no form answers (a link or a list out of step with the registrations)
    // is reported, and the program stays on the screen it was on.
    qelSetUnknownFormHandler(&velarimReportUnknownScreen);
    // Every screen left is a save point of the changes that wait (WaitingChanges.h).
    qelSetFormLeftHandler(&velarimSaveAfterView);
    // "Imprimindo" shows once a print has its target: not over the print set-up, which asks
    // for it first. It goes once the print is over, before the box that says where the
    // document went or why it was not printed.
    qelPrintHooksNow().jobStarting = [] { textpage::showStatus("Imprimindo"); };
    qelPrintHooksNow().jobOver = [] { textpage::hideStatus("Imprimindo"); };
    velarimShellHooks().openInternetPage = [](const qelValue& address) { openInternetPage(address); };
    velarimShellHooks().leaveStandAloneAgenda = [] {
        if (auto* application = dynamic_cast<VelarimApp*>(qelCurrentEnv())) {
            application->standAloneAgenda = 0;
            application->registerClasses();
        }
    };
}

bool VelarimApp::waitForContent()
{
    // The agenda alone asks for nothing: its screens may come from anywhere or nowhere.
    if (standAloneAgenda)
        return true;
    // The almanac's content is known by its entry page.
    for (;;) {
        if (qelFileExists(qelLocateFile(qelValue("VrbtForm"), qelValue("etn"))))
            return true;
        qelValue text = "Por favor insira o CD ROM do " + qelAppTitle() + " e clique OK.";
        if (!qelConfirmBox(text)) {
            qelPostQuit();
            abandoned = 1;
            return false;
        }
    }
}

void VelarimApp::registerClasses()
{
    if (!waitForContent())
        return;
    qelAppEnvironment::registerClasses();
    velarimRegister(0, velarimAgendaRegistrationCount);
    qelSetPreference("NoPrintingAllowed", qelUseDefaultPrinter() == 0 ? qelTrue : qelFalse);
    if (standAloneAgenda)
        return;
    velarimRegister(velarimAgendaRegistrationCount, velarimRegistrations.size());
    if (!openDatabaseLists())
        qelError(DBLists::databaseOpenError);
}

void VelarimApp::onStart()
{
    if (abandoned)
        return;
    qelAppEnvironment::onStart();
    qelSetColor(1);
    // The agenda alone may run with no content at all: then there is no start picture.
    qelValue picture = qelLoadResource("indeo41.dib");
    if (!picture.isNil()) {
        qelShowImageWithPalette(picture, 0, 0, 0, 0);
        // On the screen now, while the first screen loads (the intro or the main menu replaces
        // it unfaded; the agenda alone fades it out).
        qelShowWindowNow();
    }
    clearStaleTemporaries();
    loadPreferences();
    if (standAloneAgenda) {
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, qelValue("StandAlone"), qelTrue);
        qelHistoryGoTo("AgenMesForm", data);
    } else {
        // The first screen takes the start picture's place at once: the picture says the program
        // is loading, and a fade would keep it on the screen (150 ms out, 150 ms in) after the
        // loading is done.
        bool intro = qelGetBoolSetting("ShowIntro", 0);
        if (intro)
            qelHistoryPush("MainForm", "Tela inicial do Velarim");
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, qelValue("NoFade"), qelTrue);
        qelHistoryGoTo(intro ? "IntroForm" : "MainForm", data);
    }
    qelStartTimer(timerPeriodMs);
}

int32_t VelarimApp::onQuit()
{
    if (standAloneAgenda || abandoned)
        return 1;
    qelValue answer = qelDoDialog("QuitDlg");
    return answer.type() == QEL_BOOLEAN_TYPE && qelIsTrue(answer) ? 1 : 0;
}

void VelarimApp::shutdown()
{
    qelAppEnvironment::shutdown();
    if (!abandoned) {
        // The user's quit, with the screen still there: what cannot be saved is asked about.
        if (qelQuitFlag() != QEL_QUIT_BY_SYSTEM)
            velarimSaveAtQuit();
        qelHelpQuit();
        fadeOutAtExit();
        saveForEnd();
        qelSetVolume(savedVolume);
    }
    velarimReleaseLastSearchResult();
    BackgroundCache::instance().release();
    releaseCategoryLists();
    releaseMediaViewerState();
    releaseMarkList();
    releaseSavedSearches();
    releaseWaitingTourChanges();
    DBLists::instance().release();
}

void VelarimApp::saveUserFiles()
{
    // The preferences among them, once the start has read them: before, they are the shipped
    // ones, which written would replace the user's (preferencesWaiting).
    velarimSaveAtEnd();
}

void VelarimApp::fadeOutAtExit()
{
    int32_t width = qelGetIntSetting("MediaWidth", 640);
    int32_t height = qelGetIntSetting("MediaHeight", 480);
    // The screen fades out as the palette fade did, blended at presentation on true colour (the
    // display is never palette-based here); with the blend off it goes to colour 1 at once.
    if (qelGetBoolSetting("MPEG", 0) || !qelCanFadeDisplay()) {
        qelRectangle(0, 0, width, height, 1);
        qelRefreshWindowArea(0, 0, 0, 0);
        return;
    }
    qelValue time = qelLoadResource("FadeTime");
    int32_t fadeTime = time.type() == QEL_INT_TYPE ? qelIntValue(time) : 0;
    qelRemapDIB();
    qelRefreshWindowArea(0, 0, width, height);
    qelSetColor(1);
    qelTransition(fadeOutTransition, fadeTime, 0, 0, 0, width, height);
    qelRectangle(0, 0, width, height, 1);
    qelRefreshWindowArea(0, 0, 0, 0);
    // After the intro's farewell the dark screen stays a moment; a click or a key ends it.
    if (qelGetBoolSetting("ShowIntro", 0)) {
        qelEvent event;
        qelGetEvent(event, QEL_MOUSE_DOWN_EVENT | QEL_KEY_DOWN_EVENT, farewellWaitMs);
    }
}

void VelarimApp::registerCompiledResources()
{
    qelLoadTableResource("Global", "Global");
    qelLoadTableResource("TestData", "testdata");
    qelLoadTableResource("RelyData", "relydata");
    for (const VelarimRegistration& row : velarimRegistrations)
        qelLoadEtnResource(qelValue(row.name), qelValue(row.file));
}
