#pragma once

// A program's window on an X server of the test's own (PrivateDisplay.h), as the X utilities see
// it: the window shown with a title, the picture it shows, whether that is the picture of the
// same moment of a headless run, and the close a window manager asks of it. Each call is bounded,
// so that a server that stops answering cannot hold the test past its limit.

#include "platform/gfx/Surface.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace qel::test {

// The first window on the display shown with the title, within LIMITMS; empty when none. The
// system's message box has a title but no class, which xdotool's search passes over: the
// windows are listed with xwininfo. The list is read here rather than by a pipeline of its own,
// so that each poll starts one command while no window has the title (a window takes seconds to
// show under the sanitizers), and one more for each window that has it.
inline std::string shownWindow(const std::string& title, int limitMs)
{
    const std::string named = " \"" + title + "\"";
    std::string id;
    pollUntil(
        [&] {
            std::istringstream tree(commandOutput("timeout 10 xwininfo -root -tree"));
            // A window's line: its id, then its name in quotes.
            for (std::string line; std::getline(tree, line);) {
                size_t at = line.find_first_not_of(' ');
                if (at == std::string::npos || line.compare(at, 2, "0x") != 0)
                    continue;
                size_t end = std::min(line.size(), line.find_first_not_of("0123456789abcdef", at + 2));
                if (line.compare(end, named.size(), named) != 0)
                    continue;
                std::string window = line.substr(at, end - at);
                if (commandOutput("timeout 10 xwininfo -id " + window).find("IsViewable") != std::string::npos) {
                    id = window;
                    return true;
                }
            }
            return false;
        },
        limitMs);
    return id;
}

// What the window shows, from the X server (xwd's dump of it, 32 bits a pixel, as Xvfb at depth
// 24 keeps it), as 0x00RRGGBB pixels row by row; empty when it cannot be had.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

inline WindowPicture windowPicture(const std::string& window)
{
    std::string dump = commandOutput("timeout 10 xwd -silent -id " + window);
    auto field = [&](size_t index) {
        size_t at = index * 4;
        return at + 4 > dump.size() ? 0u
                                    : uint32_t(uint8_t(dump[at])) << 24 | uint32_t(uint8_t(dump[at + 1])) << 16
                | uint32_t(uint8_t(dump[at + 2])) << 8 | uint32_t(uint8_t(dump[at + 3]));
    };
    // The header's fields: its size (0), the picture's width and height (4, 5), the byte order
    // (7), the bits a pixel (11), the bytes a row (12), the colour map's entries of 12 bytes (19).
    uint32_t header = field(0), width = field(4), height = field(5), order = field(7), bits = field(11),
             row = field(12), colours = field(19);
    size_t start = size_t(header) + size_t(colours) * 12;
    if (bits != 32 || width == 0 || row < width * 4 || start + size_t(row) * height > dump.size())
        return {};
    // The pixels written in place, a row at a time: the tests are compiled without optimisation
    // (and with the sanitizers in one tree), where a call per pixel made each of a window's
    // pictures, taken again every poll while the test waits for one, cost more than xwd itself.
    WindowPicture picture { int(width), int(height), std::vector<uint32_t>(size_t(width) * height) };
    uint32_t* out = picture.pixels.data();
    for (uint32_t y = 0; y < height; ++y) {
        const auto* p = reinterpret_cast<const uint8_t*>(dump.data()) + start + size_t(y) * row;
        const uint8_t* end = p + size_t(width) * 4;
        if (order == 0)
            for (; p != end; p += 4)
                *out++ = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        else
            for (; p != end; p += 4)
                *out++ = uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16;
    }
    return picture;
}

// Whether the window shows the picture of the same moment of a headless run: the same but for
// the caret, which only the window draws (a line of the text's height).
inline bool showsAsIn(const WindowPicture& window, const platform::gfx::Surface& shot)
{
    // Why: the caret is a bar a few pixels wide and a line of text high.
    constexpr int caretPixels = 200;
    if (window.width != shot.width() || window.height != shot.height())
        return false;
    // Row by row through plain pointers (a call per pixel is dear where the tests are compiled
    // without optimisation), and no further once the pictures differ in more than the caret.
    int differ = 0;
    const uint32_t* shown = window.pixels.data();
    for (int y = 0; y < shot.height() && differ < caretPixels; ++y) {
        const uint32_t* wanted = shot.row(y);
        const uint32_t* end = wanted + shot.width();
        for (; wanted != end; ++wanted, ++shown)
            differ += *shown != (*wanted & 0xFFFFFF);
    }
    return differ < caretPixels;
}

// Asks the window to close as a window manager's close button does (the WM_DELETE_WINDOW message
// of its WM_PROTOCOLS), which no client of the X utilities sends: through the X library, from
// Python. Whether the message went.
inline bool askWindowToClose(const std::string& window)
{
    const std::string script = R"(import ctypes, sys
x = ctypes.CDLL('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [('client', ClientMessage), ('pad', ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1], 0)
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = window
event.client.message_type = x.XInternAtom(display, b'WM_PROTOCOLS', 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
sent = x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
sys.exit(0 if sent else 1)
)";
    return commandOutput("timeout 10 python3 -c " + shellQuoted(script) + " " + shellQuoted(window) + " && echo sent")
        == "sent\n";
}

} // namespace qel::test
