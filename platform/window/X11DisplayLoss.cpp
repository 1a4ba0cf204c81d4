#include "platform/window/X11DisplayLoss.h"

#include "platform/sys/EndSignals.h"
#include "platform/sys/ProgramName.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

    // Why: the program's own connections to one display: the window's and the picture
    // clipboard's.
    constexpr int ownConnectionCount = 2;

    std::atomic<Display*> watchedDisplay = nullptr;
    std::atomic<unsigned long> watchedWindow = 0;
    std::atomic<Display*> ownConnections[ownConnectionCount] = {};
    std::atomic<bool> lost = false;

    // The handlers are the process's, and SDL puts back the one it found when it ends: they are
    // set again whenever a connection is kept, the one found before kept for other connections.
    std::mutex handlersMutex;
    XErrorHandler previousErrorHandler = nullptr;
    XIOErrorHandler previousIoHandler = nullptr;

    bool isOwn(Display* display)
    {
        if (!display)
            return false;
        for (const auto& own : ownConnections) {
            if (own.load() == display)
                return true;
        }
        return false;
    }

    // The first loss is told and asks for the end; what follows is its echo.
    void displayLost(const char* what)
    {
        if (lost.exchange(true))
            return;
        std::fprintf(
            stderr, "%s: %s: the program ends as a quit does, saving what a quit saves\n", programName().c_str(), what);
        std::fflush(stderr);
        requestEnd(SIGHUP);
    }

    int onIoError(Display* display)
    {
        if (!isOwn(display)) {
            XIOErrorHandler previous;
            {
                std::lock_guard lock(handlersMutex);
                previous = previousIoHandler;
            }
            return previous ? previous(display) : 0;
        }
        displayLost("the connection to the display is gone");
        return 0;
    }

    // Instead of Xlib's exit: the connection stays marked broken, every request on it a no-op.
    void goOnWithoutTheConnection(Display*, void*)
    {
    }

    int onError(Display* display, XErrorEvent* error)
    {
        if (display == watchedDisplay.load()) {
            // The window gone, what is still asked of it fails too: the end is on its way.
            if (lost.load())
                return 0;
            if ((error->error_code == BadWindow || error->error_code == BadDrawable)
                && error->resourceid == watchedWindow.load()) {
                displayLost("the window was destroyed");
                return 0;
            }
        } else if (isOwn(display)) {
            // The program's other connection (the picture clipboard's) answers requestors whose
            // window may be gone before the answer: those errors are expected.
            return 0;
        }
        XErrorHandler previous;
        {
            std::lock_guard lock(handlersMutex);
            previous = previousErrorHandler;
        }
        return previous ? previous(display, error) : 0;
    }

    void install()
    {
        std::lock_guard lock(handlersMutex);
        XErrorHandler error = XSetErrorHandler(onError);
        if (error != onError)
            previousErrorHandler = error;
        XIOErrorHandler io = XSetIOErrorHandler(onIoError);
        if (io != onIoError)
            previousIoHandler = io;
    }

    void keep(Display* display)
    {
        for (auto& own : ownConnections) {
            Display* empty = nullptr;
            if (own.load() == display || own.compare_exchange_strong(empty, display)) {
                XSetIOErrorExitHandler(display, goOnWithoutTheConnection, nullptr);
                return;
            }
        }
    }

    void forget(Display* display)
    {
        for (auto& own : ownConnections) {
            Display* expected = display;
            own.compare_exchange_strong(expected, nullptr);
        }
    }

} // namespace

void watchX11DisplayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    install();
    keep(info.info.x11.display);
    watchedWindow = info.info.x11.window;
    watchedDisplay = info.info.x11.display;
}

void stopWatchingX11Display()
{
    forget(watchedDisplay.exchange(nullptr));
    watchedWindow = 0;
}

void keepX11ConnectionOnLoss(void* display)
{
    if (!display)
        return;
    install();
    keep(static_cast<Display*>(display));
}

void forgetX11Connection(void* display)
{
    forget(static_cast<Display*>(display));
}

bool x11DisplayLost()
{
    return lost.load();
}

int x11WatchedConnection()
{
    Display* display = watchedDisplay.load();
    if (!display || lost.load())
        return -1;
    return ConnectionNumber(display);
}

} // namespace platform
