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
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

    // Errors on our own connection (a requestor window that went away before its answer) are
    // expected and ignored; errors on any other connection go to the handler that was there.
    std::atomic<Display*> ourDisplay = nullptr;
    XErrorHandler previousHandler = nullptr;

    int ignoreOurErrors(Display* display, XErrorEvent* error)
    {
        if (display == ourDisplay.load())
            return 0;
        return previousHandler ? previousHandler(display, error) : 0;
    }

} // namespace

struct X11Clipboard::State {
    Display* display = nullptr;
    Window window = 0;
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

    void run();
    void takeSelection(ClipboardPicture next, uint64_t ticket);
    void answer(const XSelectionRequestEvent& request);
    Time serverTime();
};

Time X11Clipboard::State::serverTime()
{
    // A zero-length append to a property of our window makes the server report the time in the
    // property notice: the time the selection is taken at, as selection owners should use.
    XChangeProperty(display, window, probe, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void X11Clipboard::State::takeSelection(ClipboardPicture next, uint64_t ticket)
{
    picture = std::move(next);
    ownedSince = serverTime();
    XSetSelectionOwner(display, clipboard, window, ownedSince);
    bool ok = XGetSelectionOwner(display, clipboard) == window;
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

void X11Clipboard::State::run()
{
    pollfd fds[2] = { { ConnectionNumber(display), POLLIN, 0 }, { wake[0], POLLIN, 0 } };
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
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest)
                answer(event.xselectionrequest);
            else if (event.type == SelectionClear && event.xselectionclear.selection == clipboard) {
                owned = false;
                picture = {};
            }
        }
        // A lost connection reads as ready at every look: only the wake-ups are waited for then.
        if (x11DisplayLost())
            fds[0].fd = -1;
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            char drained[64];
            while (::read(wake[0], drained, sizeof drained) > 0) {
            }
        }
    }
}

std::unique_ptr<X11Clipboard> X11Clipboard::open()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || ourDisplay.load())
        return nullptr;
    Display* display = XOpenDisplay(name);
    if (!display)
        return nullptr;
    auto state = std::make_unique<State>();
    state->display = display;
    if (::pipe2(state->wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    ourDisplay = display;
    keepX11ConnectionOnLoss(display);
    previousHandler = XSetErrorHandler(ignoreOurErrors);
    XSetWindowAttributes attributes {};
    attributes.event_mask = PropertyChangeMask;
    state->window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
        CopyFromParent, CWEventMask, &attributes);
    state->clipboard = XInternAtom(display, "CLIPBOARD", False);
    state->targets = XInternAtom(display, "TARGETS", False);
    state->timestamp = XInternAtom(display, "TIMESTAMP", False);
    state->png = XInternAtom(display, "image/png", False);
    state->bmp = XInternAtom(display, "image/bmp", False);
    state->probe = XInternAtom(display, "_VELARIM_TIME", False);
    // The largest request in 4-byte units, less room for the request's own fields.
    long units = XExtendedMaxRequestSize(display);
    if (units == 0)
        units = XMaxRequestSize(display);
    state->largestProperty = size_t(units) * 4 - 1024;
    XFlush(display);
    State* raw = state.get();
    state->thread = std::thread([raw] { raw->run(); });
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
    d->thread.join();
    XDestroyWindow(d->display, d->window);
    // Its last exchange may find the server gone: the connection is the program's own till then.
    XCloseDisplay(d->display);
    forgetX11Connection(d->display);
    ::close(d->wake[0]);
    ::close(d->wake[1]);
    XSetErrorHandler(previousHandler);
    ourDisplay = nullptr;
}

bool X11Clipboard::offer(std::vector<uint8_t> png, std::vector<uint8_t> bmp)
{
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
