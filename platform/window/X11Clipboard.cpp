#include "platform/window/X11Clipboard.h"

#include "platform/window/X11DisplayLoss.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace platform {

// The connection is the serving thread's alone, from its opening to its closing: Xlib calls on a
// connection from two threads, one of them meeting the server's loss, leave the other waiting on
// the connection's lock for ever. Once the display is lost (X11DisplayLoss.h) the thread makes no
// further call on it, not even to close it: a lost connection only waits or spins.
struct X11Clipboard::State {
    Display* display = nullptr;
    ::Window window = 0;
    int wake[2] = { -1, -1 };
    std::thread thread;

    Atom clipboard = 0;
    Atom targets = 0;
    Atom timestamp = 0;
    Atom png = 0;
    Atom bmp = 0;
    Atom probe = 0;

    // Shared with the caller's thread.
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<bool> opened; // set by the serving thread once it knows
    std::optional<ClipboardPicture> pending;
    bool stop = false;
    uint64_t offers = 0;
    uint64_t served = 0;
    bool taken = false;
    std::atomic<bool> owned = false;

    // The serving thread's own.
    ClipboardPicture picture;
    Time ownedSince = CurrentTime;
    size_t largestProperty = 0;

    void run(std::string name);
    bool openConnection(const std::string& name);
    void closeConnection();
    void serve();
    bool stopAsked();
    // Waits until the connection or the wake pipe has something to read; false when the display
    // is lost (nothing more is asked of the connection then) or the end was asked.
    bool waitForInput();
    void takeSelection(ClipboardPicture next, uint64_t ticket);
    void answer(const XSelectionRequestEvent& request);
    std::optional<Time> serverTime();
};

bool X11Clipboard::State::stopAsked()
{
    std::lock_guard lock(mutex);
    return stop;
}

bool X11Clipboard::State::waitForInput()
{
    while (true) {
        if (x11DisplayLost() || stopAsked())
            return false;
        // A lost connection reads as ready: the Xlib call that follows meets the loss and marks it,
        // and the look above ends the wait.
        pollfd fds[2] = { { ConnectionNumber(display), POLLIN, 0 }, { wake[0], POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            char drained[64];
            while (::read(wake[0], drained, sizeof drained) > 0) {
            }
        }
        // The display's loss is known to every connection once one meets it.
        return !x11DisplayLost();
    }
}

std::optional<Time> X11Clipboard::State::serverTime()
{
    // A zero-length append to a property of our window makes the server report the time in the
    // property notice: the time the selection is taken at, as selection owners should use.
    XChangeProperty(display, window, probe, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(display);
    // Xlib's own wait for the notice spins for ever on a lost connection: this one looks at the
    // display's state between reads.
    while (true) {
        if (x11DisplayLost())
            return std::nullopt;
        XEvent event;
        if (XCheckWindowEvent(display, window, PropertyChangeMask, &event))
            return event.xproperty.time;
        if (!waitForInput())
            return std::nullopt;
    }
}

void X11Clipboard::State::takeSelection(ClipboardPicture next, uint64_t ticket)
{
    picture = std::move(next);
    std::optional<Time> time = serverTime();
    bool ok = false;
    if (time) {
        ownedSince = *time;
        XSetSelectionOwner(display, clipboard, window, ownedSince);
        ok = XGetSelectionOwner(display, clipboard) == window && !x11DisplayLost();
    }
    owned = ok;
    if (!ok)
        picture = {};
    std::lock_guard lock(mutex);
    taken = ok;
    served = ticket;
    answered.notify_all();
}

void X11Clipboard::State::answer(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply {};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.property = None;
    reply.time = request.time;
    // Old clients name no property: the target's name is used then.
    Atom property = request.property == None ? request.target : request.property;
    bool current = owned && request.selection == clipboard
        && (request.time == CurrentTime || request.time >= ownedSince);
    if (current) {
        if (request.target == targets) {
            Atom offered[] = { targets, timestamp, png, bmp };
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(offered), int(sizeof offered / sizeof *offered));
            reply.property = property;
        } else if (request.target == timestamp) {
            long time = long(ownedSince);
            XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(&time), 1);
            reply.property = property;
        } else if (request.target == png || request.target == bmp) {
            const std::vector<uint8_t>& bytes = request.target == png ? picture.png : picture.bmp;
            if (!bytes.empty() && bytes.size() <= largestProperty) {
                XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                    bytes.data(), int(bytes.size()));
                reply.property = property;
            }
        }
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

void X11Clipboard::State::serve()
{
    while (true) {
        std::optional<ClipboardPicture> next;
        uint64_t ticket = 0;
        {
            std::lock_guard lock(mutex);
            if (stop)
                return;
            next.swap(pending);
            ticket = offers;
        }
        if (next)
            takeSelection(std::move(*next), ticket);
        while (!x11DisplayLost() && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest)
                answer(event.xselectionrequest);
            else if (event.type == SelectionClear && event.xselectionclear.selection == clipboard) {
                owned = false;
                picture = {};
            }
        }
        {
            // An offer whose wake-up was read during the last one's wait is taken at once.
            std::lock_guard lock(mutex);
            if (pending || stop)
                continue;
        }
        if (!waitForInput() && x11DisplayLost()) {
            owned = false;
            picture = {};
            return;
        }
    }
}

bool X11Clipboard::State::openConnection(const std::string& name)
{
    display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    keepX11ConnectionOnLoss(display);
    XSetWindowAttributes attributes {};
    attributes.event_mask = PropertyChangeMask;
    window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
        CopyFromParent, CWEventMask, &attributes);
    clipboard = XInternAtom(display, "CLIPBOARD", False);
    targets = XInternAtom(display, "TARGETS", False);
    timestamp = XInternAtom(display, "TIMESTAMP", False);
    png = XInternAtom(display, "image/png", False);
    bmp = XInternAtom(display, "image/bmp", False);
    probe = XInternAtom(display, "_VELARIM_TIME", False);
    // The largest request in 4-byte units, less room for the request's own fields.
    long units = XExtendedMaxRequestSize(display);
    if (units == 0)
        units = XMaxRequestSize(display);
    largestProperty = size_t(units) * 4 - 1024;
    XFlush(display);
    return true;
}

void X11Clipboard::State::closeConnection()
{
    // A lost connection is left as it is until the process ends.
    if (!x11DisplayLost()) {
        XDestroyWindow(display, window);
        // Its last exchange may find the server gone: the connection is the program's own till then.
        XCloseDisplay(display);
    }
    forgetX11Connection(display);
    display = nullptr;
}

void X11Clipboard::State::run(std::string name)
{
    bool ok = openConnection(name);
    {
        std::lock_guard lock(mutex);
        opened = ok;
        answered.notify_all();
    }
    if (!ok)
        return;
    serve();
    closeConnection();
}

std::unique_ptr<X11Clipboard> X11Clipboard::open()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || x11DisplayLost())
        return nullptr;
    auto state = std::make_unique<State>();
    if (::pipe2(state->wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return nullptr;
    State* raw = state.get();
    state->thread = std::thread([raw, display = std::string(name)] { raw->run(display); });
    bool opened;
    {
        std::unique_lock lock(state->mutex);
        state->answered.wait(lock, [&] { return state->opened.has_value(); });
        opened = *state->opened;
    }
    if (!opened) {
        state->thread.join();
        ::close(state->wake[0]);
        ::close(state->wake[1]);
        return nullptr;
    }
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::move(state)));
}

X11Clipboard::X11Clipboard(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

X11Clipboard::~X11Clipboard()
{
    {
        std::lock_guard lock(d->mutex);
        d->stop = true;
    }
    [[maybe_unused]] ssize_t ignored = ::write(d->wake[1], "x", 1);
    // The thread closes its connection itself, or leaves a lost one alone, and ends.
    d->thread.join();
    ::close(d->wake[0]);
    ::close(d->wake[1]);
}

bool X11Clipboard::offer(std::vector<uint8_t> png, std::vector<uint8_t> bmp)
{
    // With the display lost the serving thread has ended: nothing can be offered.
    if (x11DisplayLost())
        return false;
    std::unique_lock lock(d->mutex);
    d->pending = ClipboardPicture { std::move(png), std::move(bmp) };
    uint64_t ticket = ++d->offers;
    [[maybe_unused]] ssize_t ignored = ::write(d->wake[1], "x", 1);
    // The selection is taken before this returns, so a text copied right after a picture
    // replaces it rather than racing it.
    if (!d->answered.wait_for(lock, std::chrono::seconds(1), [&] { return d->served >= ticket; }))
        return false;
    return d->taken;
}

bool X11Clipboard::owns() const
{
    return d->owned;
}

} // namespace platform
