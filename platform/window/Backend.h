#pragma once

// What a window back end provides: one top-level window, raw input, presentation of the front
// buffer, cursors, the caret overlay, message boxes, the clipboard and the beep. The pump
// (Pump) turns raw input into window messages, so both back ends share those rules. Two back
// ends exist: SdlBackend for the program and HeadlessBackend for tests and scripted runs.
//
// Everything is called on the main thread except requestRaise() and wake(), which other
// threads (the single-instance listener, the watcher of the end signals) may call.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class InputKind {
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel, // the mouse wheel turned with the pointer at x, y
    KeyDown,
    KeyUp,
    Text, // characters typed, UTF-8 as the window system gives them
    FocusGained,
    FocusLost,
    Close, // the user asks the window to close
};

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    uint32_t time = 0;
    int x = 0; // client coordinates
    int y = 0;
    MouseButton button = MouseButton::Left;
    uint8_t vk = 0;
    bool repeat = false; // a key-down sent again while the key is held
    // Wheel: the turn in the window system's units, WHEEL_DELTA (120) a notch; above 0 away from
    // the user.
    int wheelDelta = 0;
    std::string text;
};

struct WindowParams {
    std::string title; // cp1252
    int width = 0; // client size
    int height = 0;
    bool fullscreen = false; // covers the screen without a frame; width and height are the screen's
    std::vector<uint32_t> iconArgb {}; // the window's icon: ARGB pixels, top-down; empty for the desktop's own
    int iconWidth = 0;
    int iconHeight = 0;
};

// A cursor image: ARGB pixels (alpha 0 is transparent), top-down rows.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> argb;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Milliseconds since the back end started; wraps after 49.7 days.
    virtual uint32_t now() = 0;
    virtual gfx::Size screenSize() = 0;

    virtual bool openWindow(const WindowParams& params) = 0;
    virtual void closeWindow() = 0;
    virtual void showWindow() = 0;
    virtual void minimizeWindow() = 0;
    // Thread-safe: asks for the window to come to the front at the next poll or wait. False when
    // the back end has no window to raise: it shows none (headless), or its window has closed
    // for good (the program is ending).
    virtual bool requestRaise() = 0;
    // Thread-safe: ends a wait in progress (waitInput) at once. A back end whose waits pass no
    // real time needs nothing.
    virtual void wake() { }
    // The exit status the run ends with once the program has ended as the system's request to end
    // makes it end: 0, or a scripted run's own status when its script could not take it further
    // (HeadlessBackend: 3).
    virtual int endStatus() const { return 0; }

    // Takes one raw input event when one is ready. `idle` says that the program has nothing
    // else to do (no queued message, paint or due timer); a scripted back end releases its
    // next action only then.
    virtual bool pollInput(InputEvent& event, bool idle) = 0;
    // Waits until input may be ready or `timeoutMs` has passed (negative: no limit).
    virtual void waitInput(int32_t timeoutMs) = 0;

    // Shows the `dirty` part of the window's front buffer.
    virtual void present(const gfx::Surface& front, const gfx::Rect& dirty) = 0;
    // The image the back end shows, when it keeps one of the front buffer's size and pixel
    // layout that a presentation with layers over the front buffer may be composed straight
    // into (each frame of a fade then skips a copy of the whole picture); nothing otherwise.
    // presentComposed then shows its `dirty` part.
    virtual std::optional<gfx::SurfaceView> shownImage(const gfx::Surface& front) { return std::nullopt; }
    virtual void presentComposed(const gfx::Rect& dirty) { }
    // The caret: an inverted rectangle over the shown image, blinking while visible.
    virtual void setCaret(const gfx::Rect& rect, bool visible) = 0;

    // Makes a cursor current: a standard one (IDC_ARROW...) when `image` is null.
    virtual void setCursor(uint32_t standardId, const CursorImage* image) = 0;
    virtual void setCapture(bool captured) = 0;

    // A modal box; returns the id of the button chosen (IDOK...), or IDWINDOWCLOSE when the
    // window was closed while the box was up (that close is then for WindowSystem to hand on).
    // Texts are cp1252.
    virtual int messageBox(const std::string& text, const std::string& caption, uint32_t type) = 0;

    // Clipboard text in cp1252; nothing when the clipboard holds no text. A character of the
    // system clipboard that cp1252 lacks reads as the substitute character 0x1A.
    virtual bool setClipboardText(const std::string& text) = 0;
    virtual std::optional<std::string> clipboardText() = 0;
    // Puts a picture on the clipboard in place of what it held: a packed device-independent
    // bitmap (information header, colour table, pixels). False when the clipboard cannot take
    // it (no clipboard, a damaged bitmap).
    virtual bool setClipboardImage(std::span<const uint8_t> packedDib) = 0;

    virtual void beep(uint32_t type) = 0;

    // Whether sounds played during this back end's run may reach the machine's audio output;
    // a back end that shows nothing (tests, scripted runs) answers false.
    virtual bool hasAudioOutput() const { return true; }
};

} // namespace platform
