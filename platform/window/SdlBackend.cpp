#include "platform/window/SdlBackend.h"

#include "platform/sys/Cp1252.h"
#include "platform/sys/EndSignals.h"
#include "platform/window/DrawnMessageBox.h"
#include "platform/window/Keys.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Clipboard.h"
#include "platform/window/X11Colour.h"
#include "platform/window/X11DisplayLoss.h"
#include "platform/window/X11Keyboard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

    constexpr uint32_t caretBlinkMs = 530;

    // RIGHTALTISALT: whether the right Alt key is Alt; else it is AltGr, of which the window hears
    // nothing but the characters it types.
    uint8_t virtualKeyOf(const SDL_Keysym& key, bool rightAltIsAlt)
    {
        SDL_Keycode sym = key.sym;
        if (sym >= SDLK_a && sym <= SDLK_z)
            return uint8_t('A' + (sym - SDLK_a));
        // Digits by position, so that layouts with symbols on the digit row still give '0'..'9'.
        if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
            return uint8_t('1' + (key.scancode - SDL_SCANCODE_1));
        if (key.scancode == SDL_SCANCODE_0)
            return '0';
        if (sym >= SDLK_F1 && sym <= SDLK_F12)
            return uint8_t(VK_F1 + (sym - SDLK_F1));
        switch (sym) {
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
            return VK_MENU;
        case SDLK_RALT:
            // SDL on X11 reports AltGr as right Alt too (ISO_Level3_Shift); only Mode_switch
            // arrives as SDLK_MODE. As Alt, what it types would be taken for an Alt accelerator.
            return rightAltIsAlt ? VK_MENU : 0;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        default:
            return 0;
        }
    }

    SDL_SystemCursor systemCursorOf(uint32_t id)
    {
        switch (id) {
        case IDC_IBEAM:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case IDC_WAIT:
            return SDL_SYSTEM_CURSOR_WAIT;
        case IDC_HAND:
            return SDL_SYSTEM_CURSOR_HAND;
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
        }
    }

    // The desktop's size; before SDL's video runs, or where the display does not tell, the size of
    // the program's window (640 x 480), the smallest screen it runs on.
    gfx::Size desktopSize()
    {
        SDL_DisplayMode mode;
        if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return { 640, 480 };
        return { mode.w, mode.h };
    }

    // What the system's box, which breaks no line itself and grows with its lines, is given for
    // the text (cp1252): the text laid out as the drawn box lays it out on the desktop, in UTF-8.
    std::string systemBoxText(const std::string& text, uint32_t type)
    {
        return cp1252::toUtf8(DrawnMessageBox(text, {}, type, desktopSize()).shownText());
    }

    bool sameImage(const CursorImage& a, const CursorImage& b)
    {
        return a.width == b.width && a.height == b.height && a.hotX == b.hotX && a.hotY == b.hotY && a.argb == b.argb;
    }

} // namespace

struct SdlBackend::State {
    SDL_Window* window = nullptr;
    // A window of the client size shows the front buffer through its own surface (no renderer,
    // no graphics context); the whole desktop's, which scales it, through a renderer's texture.
    SDL_Surface* surface = nullptr;
    gfx::Rect pending; // what of the surface changed since it was last shown
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    const gfx::Surface* front = nullptr; // the window's front buffer, from the last presentation
    uint32_t wakeEvent = 0;
    // The wait of a window on X11 is the back end's own (waitOnConnection): wake writes here.
    int wakePipe[2] = { -1, -1 };
    std::atomic<bool> raise = false;
    // Set when the window closes for good: the program is ending and has nothing to raise.
    std::atomic<bool> windowGone = false;
    bool shown = false; // the window is on the screen: boxes are drawn into it
    gfx::Rect caret;
    bool caretVisible = false;
    bool caretOn = false; // the blink phase
    uint32_t nextBlink = 0;
    std::map<uint32_t, SDL_Cursor*> systemCursors;
    SDL_Cursor* imageCursor = nullptr;
    CursorImage imageCursorSource;
    SDL_Cursor* current = nullptr;
    SDL_AudioDeviceID beepDevice = 0;
    // Audio for the beep is started once: where it fails (no sound card) the beep stays silent
    // for the session instead of starting the audio system again at every refused key.
    bool beepTried = false;
    // Opened at the first picture copied; stays null where there is no X display.
    std::unique_ptr<X11Clipboard> pictures;
    bool picturesTried = false;
    // Whether the right Alt key held is Alt, as the layout made it when it went down; AltGr
    // otherwise, whose characters come as text like any others.
    bool rightAltIsAlt = true;
    int pointerX = -1; // where the last move or button put the pointer (client coordinates)
    int pointerY = -1;
    // The keys the X server says are down, by key code, once it has told of one. SDL drops some
    // releases of keys typed fast (a release followed at once by a press of the same key it takes
    // for the server's auto-repeat) and then reports the key's next press as a repeat; the
    // server's own events tell a key typed again from a key held, which under the server's
    // detectable auto-repeat (SDL asks for it) repeats with no release between.
    std::array<bool, 256> serverKeyDown {};
    bool serverKeys = false;
    // Whether the server's last key press was of a key already down.
    bool serverPressRepeats = false;
};

namespace {

    // Of the X server's own events, only the keys' presses and releases are queued.
    int keepServerKeys(void*, SDL_Event* event)
    {
        if (event->type != SDL_SYSWMEVENT)
            return 1;
        const SDL_SysWMmsg* message = event->syswm.msg;
        return message && message->subsystem == SDL_SYSWM_X11 && x11KeyOf(&message->msg.x11.event).code ? 1 : 0;
    }

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(std::string* error)
{
    // SIGINT and SIGTERM are the program's own business (EndSignals): SDL would turn them into a
    // request to close the window, which asks the user.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's close is one request (SDL_WINDOWEVENT_CLOSE): the quit SDL would add after it
    // would be taken as a second close, which answers the first box the quit shows.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    // Without a desktop session SDL may settle on a driver that shows nothing on a screen (the
    // console's frame buffer, an off-screen one): a window there is one nobody sees, so the start
    // is refused unless the user chose the driver.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!chosen || !*chosen) && (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0))) {
        if (error)
            *error = std::string("no X11 or Wayland session (SDL chose the video driver \"") + (driver ? driver : "")
                + "\")";
        SDL_Quit();
        return nullptr;
    }
    // A display that cannot show true colour is refused as a missing one is, before any window
    // or box would show wrongly or not at all.
    if (driver && std::strcmp(driver, "x11") == 0) {
        if (std::string lacking = x11ColourShortfall(); !lacking.empty()) {
            if (error)
                *error = lacking;
            SDL_Quit();
            return nullptr;
        }
    }
    // A click that activates the window also acts on it, as the design of the screens expects.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window's surface is the display's own memory (shared with the X server where it can),
    // not a texture of a renderer: no OpenGL context is made, which costs more at start than the
    // copies it would save.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto state = std::make_unique<State>();
    state->wakeEvent = SDL_RegisterEvents(1);
    if (::pipe2(state->wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        if (error)
            *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(state)));
}

bool SdlBackend::sessionAvailable()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

bool SdlBackend::showErrorBox(const std::string& caption, const std::string& text)
{
    // Without a session the attempt would only fail, after trying every video driver.
    if (!sessionAvailable())
        return false;
    std::string shownText = systemBoxText(cp1252::fromUtf8(text), MB_OK);
    // The library shows the box from a child process: one under the program's end rule.
    bool shown = false;
    runForkingCall([&] {
        shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), shownText.c_str(), nullptr) == 0;
    });
    return shown;
}

SdlBackend::SdlBackend(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

SdlBackend::~SdlBackend()
{
    closeWindow();
    for (auto& [id, cursor] : d->systemCursors)
        SDL_FreeCursor(cursor);
    if (d->imageCursor)
        SDL_FreeCursor(d->imageCursor);
    if (d->beepDevice)
        SDL_CloseAudioDevice(d->beepDevice);
    d->pictures.reset();
    stopWatchingX11Display();
    // SDL's ending closes its connections to the display with a last exchange, which a server
    // gone would turn into the process's end (status 1); the process ends soon anyway.
    if (!x11DisplayLost())
        SDL_Quit();
    for (int fd : d->wakePipe)
        ::close(fd);
}

uint32_t SdlBackend::now()
{
    return SDL_GetTicks();
}

gfx::Size SdlBackend::screenSize()
{
    return desktopSize();
}

bool SdlBackend::openWindow(const WindowParams& params)
{
    closeWindow();
    uint32_t flags = SDL_WINDOW_HIDDEN | (params.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    std::string title = cp1252::toUtf8(params.title);
    d->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, params.width, params.height, flags);
    if (!d->window)
        return false;
    if (!params.iconArgb.empty()) {
        // SDL copies the icon's pixels, so the surface only borrows the params' buffer.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(params.iconArgb.data()),
            params.iconWidth, params.iconHeight, 32, params.iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        if (icon) {
            SDL_SetWindowIcon(d->window, icon);
            SDL_FreeSurface(icon);
        }
    }
    if (!params.fullscreen)
        d->surface = SDL_GetWindowSurface(d->window);
    if (!d->surface && !openRenderer(params)) {
        closeWindow();
        return false;
    }
    watchX11DisplayOf(d->window);
    // The server's key events come too, to tell a key typed again from its auto-repeat.
    SDL_SetEventFilter(keepServerKeys, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
    return true;
}

bool SdlBackend::openRenderer(const WindowParams& params)
{
    d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer)
        d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
    if (d->renderer)
        d->texture = SDL_CreateTexture(
            d->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, params.width, params.height);
    return d->texture != nullptr;
}

void SdlBackend::closeWindow()
{
    // With the display lost the window's things stay with SDL until the process ends: taking
    // the window down waits for the server's word that it went, which never comes.
    bool lost = x11DisplayLost();
    if (d->texture && !lost)
        SDL_DestroyTexture(d->texture);
    if (d->renderer && !lost)
        SDL_DestroyRenderer(d->renderer);
    if (d->window) {
        if (!lost) {
            SDL_StopTextInput();
            SDL_DestroyWindow(d->window);
        }
        d->windowGone = true;
    }
    d->texture = nullptr;
    d->renderer = nullptr;
    d->surface = nullptr; // the window's own, gone with it
    d->pending = {};
    d->window = nullptr;
    d->front = nullptr;
    d->shown = false;
    d->caretVisible = d->caretOn = false;
}

void SdlBackend::showWindow()
{
    // Showing waits for the server's word that the window is there (see closeWindow).
    if (!d->window || x11DisplayLost())
        return;
    SDL_ShowWindow(d->window);
    SDL_RaiseWindow(d->window);
    d->shown = true;
}

void SdlBackend::minimizeWindow()
{
    if (d->window && !x11DisplayLost())
        SDL_MinimizeWindow(d->window);
}

bool SdlBackend::requestRaise()
{
    // A window not open yet (the program starting) is raised when it shows; one whose display is
    // lost is gone as surely as a closed one, and the start is not to be handed to it.
    if (d->windowGone || x11DisplayLost())
        return false;
    d->raise = true;
    wake();
    return true;
}

void SdlBackend::wake()
{
    char byte = 1;
    // A full pipe already holds a wake-up.
    (void)!::write(d->wakePipe[1], &byte, 1);
    if (waitsOnConnection())
        return;
    SDL_Event wake {};
    wake.type = d->wakeEvent;
    SDL_PushEvent(&wake); // safe from any thread
}

bool SdlBackend::waitsOnConnection() const
{
    return x11WatchedConnection() >= 0 || x11DisplayLost();
}

void SdlBackend::waitOnConnection(int32_t timeoutMs)
{
    // What the connection has read already (during a drawing's round trip) comes first; a lost
    // one is asked nothing more.
    if (!x11DisplayLost()) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return;
    }
    // A lost connection is left out: it reads as ready at every look.
    pollfd fds[2] = { { d->wakePipe[0], POLLIN, 0 }, { x11WatchedConnection(), POLLIN, 0 } };
    // An interrupted wait returns early; the pump asks again.
    ::poll(fds, 2, timeoutMs);
    char drained[64];
    while (::read(d->wakePipe[0], drained, sizeof drained) > 0) { }
}

bool SdlBackend::pollInput(InputEvent& event, bool)
{
    if (d->raise.exchange(false) && d->window && !x11DisplayLost()) {
        SDL_RestoreWindow(d->window);
        SDL_RaiseWindow(d->window);
    }
    // A lost display has no more input: the end it asked for comes through the pump.
    if (x11DisplayLost())
        return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        event = InputEvent {};
        event.time = e.common.timestamp;
        switch (e.type) {
        case SDL_QUIT:
            event.kind = InputKind::Close;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                event.kind = InputKind::Close;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                event.kind = InputKind::FocusGained;
                d->serverKeyDown.fill(false);
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The releases go to another window.
                event.kind = InputKind::FocusLost;
                d->serverKeyDown.fill(false);
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
                render();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // A new size makes the window a new surface: the front buffer goes to it whole.
                if (d->surface) {
                    d->surface = SDL_GetWindowSurface(d->window);
                    if (d->front)
                        upload(d->front->bounds(), false);
                    render();
                }
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The layout may change while the program runs: it is asked at each press.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_RALT)
                d->rightAltIsAlt = !rightAltIsAltGr();
            event.vk = virtualKeyOf(e.key.keysym, d->rightAltIsAlt);
            if (event.vk == 0)
                break;
            event.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
            // The server's word, told just before SDL's key, where there is one.
            event.repeat = d->serverKeys ? d->serverPressRepeats : e.key.repeat != 0;
            return true;
        case SDL_SYSWMEVENT:
            if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
                X11Key key = x11KeyOf(&e.syswm.msg->msg.x11.event);
                if (key.code && key.code < d->serverKeyDown.size()) {
                    d->serverKeys = true;
                    if (key.pressed)
                        d->serverPressRepeats = d->serverKeyDown[key.code];
                    d->serverKeyDown[key.code] = key.pressed;
                }
            }
            break;
        case SDL_TEXTINPUT: {
            // As typed: a character that cp1252 lacks reaches the field that takes it, which
            // reads it or refuses it (InputTranslator).
            event.text = e.text.text;
            if (event.text.empty())
                break;
            event.kind = InputKind::Text;
            return true;
        }
        case SDL_MOUSEMOTION:
            event.kind = InputKind::MouseMove;
            event.x = e.motion.x;
            event.y = e.motion.y;
            d->pointerX = event.x;
            d->pointerY = event.y;
            return true;
        case SDL_MOUSEWHEEL: {
            // The wheel's own event has no point the renderer has scaled: the pointer is where the
            // last move left it. A flipped wheel (natural scrolling) reports the opposite turn.
            int turn = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (turn == 0)
                break;
            event.kind = InputKind::Wheel;
            event.x = d->pointerX;
            event.y = d->pointerY;
            event.wheelDelta = turn * WHEEL_DELTA;
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT
                && e.button.button != SDL_BUTTON_MIDDLE)
                break;
            event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
            event.button = e.button.button == SDL_BUTTON_LEFT ? MouseButton::Left
                : e.button.button == SDL_BUTTON_RIGHT         ? MouseButton::Right
                                                              : MouseButton::Middle;
            event.x = e.button.x;
            event.y = e.button.y;
            d->pointerX = event.x;
            d->pointerY = event.y;
            return true;
        default:
            break;
        }
    }
    return false;
}

void SdlBackend::waitInput(int32_t timeoutMs)
{
    int32_t limit = timeoutMs;
    if (d->caretVisible) {
        uint32_t t = now();
        int32_t untilBlink = timeReached(t, d->nextBlink) ? 0 : int32_t(d->nextBlink - t);
        if (limit < 0 || untilBlink < limit)
            limit = untilBlink;
    }
    if (limit != 0) {
        if (waitsOnConnection())
            waitOnConnection(limit);
        else if (limit < 0)
            SDL_WaitEvent(nullptr);
        else
            SDL_WaitEventTimeout(nullptr, limit);
    }
    if (d->caretVisible && timeReached(now(), d->nextBlink))
        blink();
}

void SdlBackend::upload(const gfx::Rect& area, bool invertCaret)
{
    if ((!d->texture && !d->surface) || !d->front)
        return;
    gfx::Rect r = area.intersected(d->front->bounds());
    if (d->surface)
        r = r.intersected(gfx::Rect { 0, 0, d->surface->w, d->surface->h });
    if (r.isEmpty())
        return;
    const uint32_t* source = d->front->row(r.top) + r.left;
    int sourcePitch = int(d->front->pitch());
    std::vector<uint32_t> inverted;
    if (invertCaret) {
        inverted.resize(size_t(r.width()) * size_t(r.height()));
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* row = d->front->row(y) + r.left;
            for (int x = 0; x < r.width(); ++x)
                inverted[size_t(y - r.top) * size_t(r.width()) + size_t(x)] = ~row[x] & 0xFFFFFF;
        }
        source = inverted.data();
        sourcePitch = r.width() * 4;
    }
    if (!d->surface) {
        SDL_Rect target { r.left, r.top, r.width(), r.height() };
        SDL_UpdateTexture(d->texture, &target, source, sourcePitch);
        return;
    }
    if (SDL_MUSTLOCK(d->surface) && SDL_LockSurface(d->surface) != 0)
        return;
    auto* target = static_cast<uint8_t*>(d->surface->pixels) + size_t(r.top) * size_t(d->surface->pitch)
        + size_t(r.left) * d->surface->format->BytesPerPixel;
    // The front buffer's pixels are 0x00RRGGBB; a surface of another layout converts them.
    SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGB888, source, sourcePitch, d->surface->format->format,
        target, d->surface->pitch);
    if (SDL_MUSTLOCK(d->surface))
        SDL_UnlockSurface(d->surface);
    d->pending = d->pending.united(r);
}

void SdlBackend::render()
{
    // A lost display shows nothing more; the picture is kept for nobody.
    if (x11DisplayLost())
        return;
    if (d->surface) {
        // Nothing pending (an expose): the whole surface is shown again.
        gfx::Rect r = d->pending.isEmpty() ? gfx::Rect { 0, 0, d->surface->w, d->surface->h } : d->pending;
        SDL_Rect shown { r.left, r.top, r.width(), r.height() };
        SDL_UpdateWindowSurfaceRects(d->window, &shown, 1);
        d->pending = {};
        return;
    }
    if (!d->renderer || !d->texture)
        return;
    SDL_RenderCopy(d->renderer, d->texture, nullptr, nullptr);
    SDL_RenderPresent(d->renderer); // waits for the display's refresh when it can
}

void SdlBackend::present(const gfx::Surface& front, const gfx::Rect& dirty)
{
    d->front = &front;
    upload(dirty, false);
    if (d->caretVisible && d->caretOn && !dirty.intersected(d->caret).isEmpty())
        upload(d->caret, true);
    render();
}

std::optional<gfx::SurfaceView> SdlBackend::shownImage(const gfx::Surface& front)
{
    // The window's own surface in the front buffer's layout (0x00RRGGBB in four bytes) and size
    // takes a composition straight; another layout, or the scaled texture, goes through present.
    SDL_Surface* shown = d->surface;
    if (!shown || shown->format->format != SDL_PIXELFORMAT_RGB888 || shown->w != front.width()
        || shown->h != front.height() || shown->pitch % 4 != 0)
        return std::nullopt;
    if (SDL_MUSTLOCK(shown) && SDL_LockSurface(shown) != 0)
        return std::nullopt;
    d->front = &front;
    return gfx::SurfaceView { static_cast<uint32_t*>(shown->pixels), shown->w, shown->h, size_t(shown->pitch) / 4 };
}

void SdlBackend::presentComposed(const gfx::Rect& dirty)
{
    if (!d->surface)
        return;
    if (SDL_MUSTLOCK(d->surface))
        SDL_UnlockSurface(d->surface);
    d->pending = d->pending.united(dirty.intersected(gfx::Rect { 0, 0, d->surface->w, d->surface->h }));
    if (d->caretVisible && d->caretOn && !dirty.intersected(d->caret).isEmpty())
        upload(d->caret, true);
    render();
}

void SdlBackend::blink()
{
    d->caretOn = !d->caretOn;
    d->nextBlink = now() + caretBlinkMs;
    upload(d->caret, d->caretOn);
    render();
}

void SdlBackend::setCaret(const gfx::Rect& rect, bool visible)
{
    // Take the old caret off the image, then show the new one at once (its blink restarts).
    if (d->caretVisible && d->caretOn)
        upload(d->caret, false);
    d->caret = rect;
    d->caretVisible = visible;
    d->caretOn = visible;
    d->nextBlink = now() + caretBlinkMs;
    if (visible)
        upload(rect, true);
    render();
}

void SdlBackend::setCursor(uint32_t standardId, const CursorImage* image)
{
    if (x11DisplayLost())
        return;
    SDL_Cursor* cursor = nullptr;
    if (image) {
        if (!d->imageCursor || !sameImage(*image, d->imageCursorSource)) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image->argb.data()),
                image->width, image->height, 32, image->width * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Cursor* made = surface ? SDL_CreateColorCursor(surface, image->hotX, image->hotY) : nullptr;
            if (surface)
                SDL_FreeSurface(surface);
            if (!made)
                return;
            if (d->imageCursor) {
                if (d->current == d->imageCursor) {
                    SDL_SetCursor(made);
                    d->current = made;
                }
                SDL_FreeCursor(d->imageCursor);
            }
            d->imageCursor = made;
            d->imageCursorSource = *image;
        }
        cursor = d->imageCursor;
    } else {
        auto& cached = d->systemCursors[standardId];
        if (!cached)
            cached = SDL_CreateSystemCursor(systemCursorOf(standardId));
        cursor = cached;
    }
    if (cursor && cursor != d->current) {
        SDL_SetCursor(cursor);
        d->current = cursor;
    }
}

void SdlBackend::setCapture(bool captured)
{
    if (!x11DisplayLost())
        SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

int SdlBackend::messageBox(const std::string& text, const std::string& caption, uint32_t type)
{
    // While the window shows, every box is drawn in it. Before it shows, the system's own box;
    // when that cannot show (the display lacks the fonts it needs, or no dialog program serves
    // it), the window comes up to carry the box. A window that shows nothing drawn yet carries it
    // over an empty picture.
    gfx::Surface empty;
    if (!d->shown || !d->window) {
        if (std::optional<int> answer = systemMessageBox(text, caption, type))
            return *answer;
        if (!d->window) {
            std::fprintf(stderr, "%s: %s\n", cp1252::toUtf8(caption).c_str(), cp1252::toUtf8(text).c_str());
            return -1;
        }
        showWindow();
    }
    if (!d->front) {
        int width = 0, height = 0;
        SDL_GetWindowSize(d->window, &width, &height);
        empty = gfx::Surface(width, height);
        d->front = &empty;
    }
    // The box is drawn over a copy of what the window shows, which comes back when it closes.
    const gfx::Surface* shown = d->front;
    gfx::Surface picture = *shown;
    DrawnMessageBox box(text, caption, type, { picture.width(), picture.height() });
    int pressed = -1;
    auto show = [&] {
        gfx::Surface withBox = picture;
        box.drawOn(withBox, pressed);
        d->front = &withBox;
        upload(box.bounds(), false);
        render();
        d->front = shown;
    };
    // The caret's blinking would draw the window's picture through the box: it rests meanwhile.
    bool caret = d->caretVisible;
    d->caretVisible = false;
    show();
    std::optional<int> answer;
    while (!answer) {
        // The system's request to end the program closes the box, as the window's closing does.
        if (endRequested()) {
            answer = box.escapeAnswer().value_or(-1);
            break;
        }
        waitInput(-1);
        InputEvent event;
        while (!answer && pollInput(event, false)) {
            // The window's closing closes the box, and is the window's too: it is told so, and
            // the window gets its close once the box is gone.
            if (event.kind == InputKind::Close) {
                answer = IDWINDOWCLOSE;
                break;
            }
            int before = pressed;
            answer = box.take(event, pressed);
            if (pressed != before)
                show();
        }
    }
    // What the window showed before the box.
    d->caretVisible = caret;
    upload(box.bounds(), false);
    render();
    if (d->front == &empty)
        d->front = nullptr;
    return *answer;
}

std::optional<int> SdlBackend::systemMessageBox(const std::string& text, const std::string& caption, uint32_t type)
{
    std::string utf8Text = systemBoxText(text, type);
    std::string utf8Caption = cp1252::toUtf8(caption);
    std::vector<MessageBoxButton> buttons = messageBoxButtons(type);
    std::vector<std::string> labels;
    std::vector<SDL_MessageBoxButtonData> data;
    for (const MessageBoxButton& button : buttons)
        labels.push_back(cp1252::toUtf8(button.label));
    for (size_t i = 0; i < buttons.size(); ++i) {
        uint32_t flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        if (buttons[i].answer == messageBoxCloseAnswer(type))
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({ flags, buttons[i].answer, labels[i].c_str() });
    }
    SDL_MessageBoxData box {};
    uint32_t icon = (type & 0xF0) == MB_ICONHAND ? SDL_MESSAGEBOX_ERROR
        : (type & 0xF0) == MB_ICONEXCLAMATION    ? SDL_MESSAGEBOX_WARNING
                                                 : SDL_MESSAGEBOX_INFORMATION;
    // The buttons in the order of the drawn box: OK before Cancelar, Sim before Não.
    box.flags = icon | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = d->window && d->shown ? d->window : nullptr;
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    // The library shows the box from a child process, and waits for it: one under the program's
    // end rule, which the system's request to end closes as it closes the drawn box.
    int pressed = -1;
    int shown = -1;
    runForkingCall([&] { shown = SDL_ShowMessageBox(&box, &pressed); });
    if (shown != 0 && endRequested())
        return messageBoxCloseAnswer(type).value_or(-1);
    if (shown != 0)
        return std::nullopt;
    return pressed;
}

bool SdlBackend::setClipboardText(const std::string& text)
{
    // SDL's clipboard waits on the window's connection, which a lost display never answers.
    if (x11DisplayLost())
        return false;
    std::string utf8 = cp1252::toUtf8(text.substr(0, text.find('\0')));
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::optional<std::string> SdlBackend::clipboardText()
{
    if (x11DisplayLost() || !SDL_HasClipboardText())
        return std::nullopt;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8)
        return std::nullopt;
    // A character that cp1252 lacks becomes the substitute control character (0x1A), which no
    // text field takes, rather than a '?' that would paste as if the user had copied it.
    std::string text = cp1252::fromUtf8(utf8, '\x1A');
    SDL_free(utf8);
    return text;
}

bool SdlBackend::setClipboardImage(std::span<const uint8_t> packedDib)
{
    ClipboardPicture picture = clipboardPictureOf(packedDib);
    if (picture.png.empty())
        return false;
    if (!d->picturesTried) {
        d->picturesTried = true;
        d->pictures = X11Clipboard::open();
    }
    return d->pictures && d->pictures->offer(std::move(picture.png), std::move(picture.bmp));
}

bool SdlBackend::rightAltIsAltGr() const
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!d->window || SDL_GetWindowWMInfo(d->window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    return x11RightAltIsAltGr(info.info.x11.display);
}

bool SdlBackend::typingOn() const
{
    return SDL_IsTextInputActive() == SDL_TRUE;
}

void SdlBackend::beep(uint32_t)
{
    if (!d->beepDevice) {
        if (d->beepTried)
            return;
        d->beepTried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        SDL_AudioSpec want {};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        d->beepDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!d->beepDevice) {
            // The audio system started for nothing: its hold is given back.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        SDL_PauseAudioDevice(d->beepDevice, 0);
    }
    if (SDL_GetQueuedAudioSize(d->beepDevice) > 0)
        return; // one beep at a time
    // 120 ms of an 880 Hz square wave at a modest level.
    std::vector<int16_t> tone(22050 * 120 / 1000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i * 880 * 2 / 22050) % 2 ? 4000 : -4000;
    SDL_QueueAudio(d->beepDevice, tone.data(), uint32_t(tone.size() * sizeof(int16_t)));
}

} // namespace platform
