/*
 * Sets up the ready-made application environment: the constructor fills the environment's settings
 * with defaults, registers the framework control prototypes and stores the hand and key cursors as
 * globals. registerClasses then reads the audio volume and the shared "global.etn" entries, and
 * shutdown gives the volume back. Both steps run under a WaitCursor, so the wait cursor shows for
 * their duration and the previous cursor returns when they finish. The abandoned flag makes
 * onStart and shutdown skip their own work.
 */
#include "framework/runtime/AppEnvironment.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/ClassList.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/ProgramFolder.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/Table.h"

namespace {

// The wait cursor while a piece of work runs; the previous cursor afterwards.
class WaitCursor {
public:
    // The cursor that setCursor hands back is kept so the destructor can put it back when the
    // scope ends.
    WaitCursor()
    {
        qelEnvironmentServices& services = qelServices();
        m_previous = services.setCursor(services.waitCursor());
    }
    ~WaitCursor() { qelServices().setCursor(m_previous); }

private:
    qelValue m_previous;
};

} // namespace

qelAppEnvironment::qelAppEnvironment(const qelValue&)
{
    // Lives until the constructor returns, so the wait cursor covers the settings, the prototype
    // registration and the cursor loads below.
    WaitCursor wait;

    // The environment is not current yet: these go into its own settings table.
    setSetting("DisableDrawingAttributeCaching", qelTrue);
    setSetting("ActiveVideoPalette", qelTrue);
    setSetting("OffscreenPalette", qelTrue);
    setSetting("MediaPath", "Media");
    setSetting("AltDatabasePath", qelNil);
    setSetting("FullScreenVideo", qelFalse);
    setSetting("MaximizeWindow", qelFalse);
    setSetting("DownloadDir", "DOWNLOAD");
    setSetting("RemoveDownloadFiles", qelFalse);
    setSetting("ShowIntro", qelFalse);
    setSetting("UseCompiledResources", qelTrue);
    setSetting("PhotoPath", "Photos");
    setSetting("VideoPath", "Movies");
    setSetting("SoundPath", "Sounds");
    setSetting("AltVideoPath", qelNil);
    setSetting("CompileForms", qelFalse);
    setSetting("CompileResources", qelFalse);
    setSetting("SystemPlatform", "WIN32");
    setSetting("ResourceExtension", "tbl");
    setSetting("VideoExtension", "avi");
    setSetting("AudioExtension", "wav");
    setSetting("BitmapExtension", "bmp");
    setSetting("PhotoExtension", "jpg");
    setSetting("TestMode", qelFalse);
    // A content folder the start-up named is the source disk unless the settings files name
    // another; the media folder is found under it whatever the current directory is.
    if (qelProgramFolderNow().sourceDisk)
        setSetting("SourceDisk", qelProgramFolderNow().text);

    qelFrameworkControlClasses().registerPrototypes(*this);

    qelEnvironmentServices& services = qelServices();
    // The two cursors are loaded from the program's resources by number and kept as globals for
    // the application to use.
    setGlobal("HandCursor", services.cursorFromResource(102));
    setGlobal("KeyCursor", services.cursorFromResource(104));
}

void qelAppEnvironment::registerClasses()
{
    WaitCursor wait;
    // Restored by shutdown unless the set-up was abandoned.
    savedVolume = qelServices().audioVolume();

    qelTableObject* table = qelTableOf(settings);
    // When settings holds no table, the FullInstall check is skipped and ResourcePath is not set
    // here.
    if (table && qelIsTrue(table->get("FullInstall")))
        putSetting("ResourcePath", qelPathJoin(qelAppDirectory(), table->get("MediaPath")), 0);

    qelValue loaded = qelLoadResource(qelLocateFile("global", "etn"));
    // Only a table has entries to copy; anything else in the file is left alone.
    if (qelTableObject* entries = qelTableOf(loaded)) {
        // firstIndex and nextIndex give a negative slot once no entry is left, so an empty table
        // copies nothing.
        for (int32_t slot = entries->firstIndex(); slot >= 0; slot = entries->nextIndex(slot))
            setGlobal(entries->keyAt(slot), entries->valueAt(slot));
    }
}

void qelAppEnvironment::onStart()
{
    if (!abandoned)
        qelServices().setCursor(qelServices().waitCursor());
}

int32_t qelAppEnvironment::onQuit()
{
    return 1;
}

void qelAppEnvironment::shutdown()
{
    // The base class's quit handling runs first and even when abandoned; the qualified call
    // bypasses this class's own onQuit.
    qelEnvironment::onQuit();
    if (!abandoned) {
        qelHelpQuit();
        qelServices().setAudioVolume(savedVolume);
    }
}

void qelAppEnvironment::onMouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    qelEnvironment::onMouseDown(x, y, modifiers, clicks);
}

void qelAppEnvironment::onKey(int32_t keyCode, int32_t modifiers)
{
    // After Alt+F4 posts the quit event, the key still reaches the base handler below.
    if (keyCode == QEL_KEY_F4 && (modifiers & QEL_ALT_KEY))
        qelPostQuit();
    qelEnvironment::onKey(keyCode, modifiers);
}
