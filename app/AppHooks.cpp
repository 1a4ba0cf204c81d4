/*
 * Supplies the program's four hooks: three return fixed strings, and the fourth builds the
 * application object and runs it. The program folder's settings file is named after the short
 * name. When it holds a StartupForm entry under QELENVIRONMENT, the showcase's VelarimStartupApp
 * is created; otherwise the almanac's VelarimApp is. Either object goes through
 * velarimRunApplication, which makes it current and then runs it.
 */
#include "app/AppHooks.h"

#include "app/ShowcaseForm.h"
#include "app/VelarimApp.h"
#include "framework/runtime/EventQueue.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/MenuDialog.h"

#include "framework/runtime/AppEnvironment.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/ProgramFolder.h"
#include "platform/sys/IniFile.h"

namespace {

qelValue appVersion()
{
    return qelStringValue("1.0");
}

qelValue appTitle()
{
    return qelStringValue("Velarim 98");
}

qelValue appShortName()
{
    return qelStringValue("VL98");
}

// A disk whose settings name a "StartupForm" is the framework's showcase: the framework opens
// that form itself. Every other disk is the almanac.
bool diskIsShowcase()
{
    const std::string& folder = qelProgramFolderNow().utf8;
    // With no program folder there is no settings file to look in, so the almanac runs without
    // anything being read.
    if (folder.empty())
        return false;
    // With the short name "VL98" this reads <folder>/VL98.ini, bounded by maxIniFileBytes; a
    // missing or unreadable file makes the disk the almanac.
    auto text = platform::readSmallFile(folder + "/" + qelCString(appShortName()) + ".ini", platform::maxIniFileBytes);
    return text && platform::iniValue(*text, "QELENVIRONMENT", "StartupForm").has_value();
}

void createApplication(const qelValue& commandLine)
{
    if (diskIsShowcase())
        velarimRunApplication(new VelarimStartupApp(commandLine));
    else
        velarimRunApplication(new VelarimApp(commandLine));
}

} // namespace

void VelarimStartupApp::registerClasses()
{
    qelAppEnvironment::registerClasses();
    registerClass(new ShowcaseForm(qelNil));
    registerClass(new qelDialogObject());
    registerClass(new MenuDialog());
}

void VelarimStartupApp::onStart()
{
    qelAppEnvironment::onStart();
    // If the environment's own start abandoned the run, neither the timer nor the base environment
    // start happens.
    if (abandoned)
        return;
    // The periodic timer drives help boxes and menu cascades.
    qelStartTimer(250);
    qelEnvironment::onStart();
}

void velarimRunApplication(qelAppEnvironment* application)
{
    application->makeCurrent();
    application->run();
}

const qelAppHooks& velarimHooks()
{
    // Built once on the first call; the order must follow qelAppHooks: version, title, short name,
    // then creation.
    static const qelAppHooks hooks { appVersion, appTitle, appShortName, createApplication };
    return hooks;
}
