/*
 * Puts together the table of rows that fill the framework's hooks. Each row holds a layer, a label
 * for the reader and a function that fills its hooks. The main-window and cursor slots are filled
 * here by assigning into the services structure. velarimHookTable appends this file's service rows
 * to the value rows in one vector, built once, which the start walks to call every row's function.
 */
#include "app/HookTable.h"

#include "framework/display/AppWindow.h"
#include "framework/display/Cursor.h"
#include "framework/display/DrawingInterface.h"
#include "framework/display/MovieObject.h"
#include "framework/display/PrintPort.h"
#include "framework/display/Sound.h"
#include "framework/display/WindowObject.h"
#include "framework/richtext/TextLayout.h"
#include "framework/richtext/TextMap.h"
#include "framework/richtext/TextView.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/Resource.h"
#include "framework/ui/FormLayer.h"
#include "framework/ui/HelpLaunch.h"
#include "framework/ui/PrintSetupDialog.h"

#include <array>
#include <vector>

namespace {

uint32_t windowHandle(const qelValue& window)
{
    qelWindowBase* object = qelWindowOf(window);
    // A value that names no window object gives handle 0.
    return object ? object->handle : 0;
}

// The main window is the port the drawing operations draw on, from its creation to its end.
qelValue createMainPort()
{
    // The window becomes the main port as soon as it exists, and destroyMainPort clears the port
    // before destroying the window, so the port never names a window that is gone.
    qelValue window = qelCreateMainWindow();
    qelSetMainPort(window);
    return window;
}

void destroyMainPort(const qelValue& window)
{
    qelSetMainPort(qelNil);
    qelDestroyMainWindow(window);
}

// The application window (the drawing port) and its cursors.
void installMainWindow()
{
    // qelServices gives a reference, so each assignment fills the shared slot in place; only the
    // window and cursor slots are touched here.
    qelEnvironmentServices& services = qelServices();
    services.createMainWindow = createMainPort;
    services.placeMainWindow = qelPlaceMainWindow;
    services.destroyMainWindow = destroyMainPort;
    services.windowHandle = windowHandle;
    services.setCursor = qelSetCursor;
    services.waitCursor = qelWaitCursor;
    services.cursorFromResource = qelCursorFromResource;
}

// Font names are resources.
void installFontResolver()
{
    qelSetFontResolver(qelLoadResource);
}

// The rows after the value rows (ValueHooks.cpp).
constexpr std::array serviceRows {
    velarimHookRow { velarimLayer::Display, "services: main window, cursors", installMainWindow },
    velarimHookRow { velarimLayer::Display, "window maker", qelInstallWindowObjectMaker },
    velarimHookRow { velarimLayer::Display, "font resolver", installFontResolver },
    velarimHookRow { velarimLayer::Display, "makers: sounds; services: sound, volume; sound poll",
        qelInstallSoundServices },
    velarimHookRow { velarimLayer::Display, "services: movies; movie window hooks; movie-open hook",
        qelInstallMovieServices },
    velarimHookRow { velarimLayer::Display, "print hooks: printer context", qelInstallPrintPort },
    velarimHookRow { velarimLayer::Ui, "makers: controls, forms; services: navigation, form classes",
        qelInstallFormLayer },
    velarimHookRow { velarimLayer::Ui, "services: help", qelInstallHelpLaunch },
    velarimHookRow { velarimLayer::Ui, "print hooks: target chooser, job told", qelInstallPrintSetupDialog },
    velarimHookRow { velarimLayer::RichText, "makers: text maps", qelInstallTextMapMaker },
    velarimHookRow { velarimLayer::RichText, "picture loader", qelUseResourcePictures },
};

} // namespace

std::span<const velarimHookRow> velarimHookTable()
{
    // The lambda runs only on the first call; later calls reuse the same vector, so every span
    // returned views storage that lives until the program ends.
    static const std::vector<velarimHookRow> rows = [] {
        std::vector<velarimHookRow> all(velarimValueHookRows().begin(), velarimValueHookRows().end());
        all.insert(all.end(), serviceRows.begin(), serviceRows.end());
        return all;
    }();
    return rows;
}
