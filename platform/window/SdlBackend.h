#pragma once

// The program's back end over SDL2: a window of the client size whose own surface takes the
// front buffer's changed rectangles (no renderer: no graphics context is made), or the whole
// desktop's, scaled through a renderer's streaming texture presented in step with the display; waits that sleep until input or the next deadline (the pump bounds them
// by its next timer; the caret's blink bounds them while the caret shows), system and image
// cursors, the caret drawn inverted over the image, message boxes (drawn into the window once it
// shows, the system's own before, or the window shown to carry one when the system's cannot
// show), the clipboard (text as
// UTF-8 through SDL; pictures as PNG and BMP through X11Clipboard, on X11 and XWayland) and a
// short tone for the beep.

#include "platform/window/Backend.h"

#include <memory>

namespace platform {

class SdlBackend : public Backend {
public:
    // Nothing when SDL's video cannot start, or starts only on a driver that shows nothing on a
    // desktop (unless SDL_VIDEODRIVER chose it); `error` then says why.
    static std::unique_ptr<SdlBackend> create(std::string* error = nullptr);
    // Whether the environment names a desktop session to open a window on (DISPLAY or
    // WAYLAND_DISPLAY), or the user chose SDL's video driver (SDL_VIDEODRIVER).
    static bool sessionAvailable();
    // An error box shown before any window exists (the start-up's own errors), when a display is
    // there: an X or Wayland session. False when there is none or the box cannot be shown.
    // Caption and text are UTF-8; the text is laid out as every box lays it out (in cp1252, what
    // cp1252 lacks as '?').
    static bool showErrorBox(const std::string& caption, const std::string& text);
    ~SdlBackend() override;

    uint32_t now() override;
    gfx::Size screenSize() override;
    bool openWindow(const WindowParams& params) override;
    void closeWindow() override;
    void showWindow() override;
    void minimizeWindow() override;
    bool requestRaise() override;
    void wake() override;
    bool pollInput(InputEvent& event, bool idle) override;
    void waitInput(int32_t timeoutMs) override;
    void present(const gfx::Surface& front, const gfx::Rect& dirty) override;
    std::optional<gfx::SurfaceView> shownImage(const gfx::Surface& front) override;
    void presentComposed(const gfx::Rect& dirty) override;
    void setCaret(const gfx::Rect& rect, bool visible) override;
    void setCursor(uint32_t standardId, const CursorImage* image) override;
    void setCapture(bool captured) override;
    int messageBox(const std::string& text, const std::string& caption, uint32_t type) override;
    bool setClipboardText(const std::string& text) override;
    std::optional<std::string> clipboardText() override;
    bool setClipboardImage(std::span<const uint8_t> packedDib) override;
    void beep(uint32_t type) override;
    // Whether typed characters reach the window: on from the window's opening to its closing.
    bool typingOn() const;

private:
    struct State;
    explicit SdlBackend(std::unique_ptr<State> state);
    // The renderer and texture of a window whose surface cannot show the front buffer as it is.
    bool openRenderer(const WindowParams& params);
    void upload(const gfx::Rect& rect, bool invertCaret);
    void render();
    void blink();
    // Whether the window's display makes the right Alt key AltGr, as its X server tells; without
    // one to ask (no window, another video driver) right Alt stays Alt.
    bool rightAltIsAltGr() const;
    // On X11 the back end waits by itself, on the window's connection and a pipe of its own that
    // wake writes to: SDL's own wait wakes itself from other threads through a second connection
    // of its own, which a server gone turns into the process's end, and spins on a dead
    // connection (X11DisplayLoss.h).
    bool waitsOnConnection() const;
    void waitOnConnection(int32_t timeoutMs);
    // The system's own box, for the time before the window shows (the start-up's questions and
    // errors): the button chosen (-1 for a box closed without one); nothing when it cannot show.
    std::optional<int> systemMessageBox(const std::string& text, const std::string& caption, uint32_t type);

    std::unique_ptr<State> d;
};

} // namespace platform
