#include "platform/window/X11Colour.h"

#include <X11/Xlib.h>

namespace platform {

std::string x11ColourShortfall()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    int screen = DefaultScreen(display);
    int depth = DefaultDepth(display, screen);
    int kind = DefaultVisual(display, screen)->c_class;
    std::string name = DisplayString(display);
    XCloseDisplay(display);
    bool trueColour = kind == TrueColor || kind == DirectColor;
    if (trueColour && depth >= 15)
        return {};
    return "the display " + name + " has " + std::to_string(depth) + " bits a pixel"
        + (trueColour ? "" : " in a colour map") + "; the program needs true colour, 15 bits a pixel or more";
}

} // namespace platform
