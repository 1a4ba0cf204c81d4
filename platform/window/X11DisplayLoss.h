#pragma once

// The loss of the X display the window is on, taken as the session's hang-up. Xlib's own answer
// to it ends the process on the spot with status 1: to the server gone (the connection's I/O
// error: the X server ended, the connection was killed) after "XIO: fatal IO error", to the
// window destroyed by another client ("X Error ... BadWindow" at the next request about it).
// What a quit saves would be lost. Here either is told in one line on standard error and asks
// for the end as SIGHUP does (EndSignals.h): the program ends in its own time, without asking,
// after the quit's saves, with status 0.
//
// Xlib marks a connection whose server is gone and makes most later requests on it no-ops, once
// the handler that ends the process by default is replaced for it; but its waits (for an event,
// for a reply from another thread) wait or spin for ever, and a connection that met the loss on
// one thread may stay locked for the others. So the loss, met on any of the program's own
// connections, is made known to all of them here (x11DisplayLost), and from then on none is asked
// anything, not even to close: each connection is used by one thread from its opening to its
// closing, which looks at the loss between its calls. The process's handlers are set again
// whenever a connection is kept (SDL puts back the ones it found when it ends, and may start
// again); connections that are not the program's own keep the answers that were there.

struct SDL_Window;

namespace platform {

// Watches the X connection the SDL window lives on, and the window: nothing when SDL runs on
// another video driver (Wayland). Called once the window exists.
void watchX11DisplayOf(SDL_Window* window);

// Forgets the watched connection before it is closed (the window layer ending).
void stopWatchingX11Display();

// Keeps another connection of the program's own to the same display (the picture clipboard's,
// an Xlib Display*) from ending the process when the server goes: its loss is the display's loss.
// Its protocol errors (a requestor's window gone before the answer) are expected and ignored.
// Called by the thread that uses the connection: kept once it is open, forgotten once it is
// closed (its last exchange may meet the loss).
void keepX11ConnectionOnLoss(void* display);
void forgetX11Connection(void* display);

// Whether the display was lost (the server gone or the window destroyed). Safe on any thread.
bool x11DisplayLost();

// The X connection's descriptor of the watched window, to wait on for input; -1 when no window
// on X11 is watched, or once the display is lost (a dead connection reads as always ready).
int x11WatchedConnection();

} // namespace platform
