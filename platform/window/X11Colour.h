#pragma once

// Whether an X display can show the program's screens. They are drawn in true colour and put on
// the screen as they are: a screen whose windows take their colours from a colour map (8 bits a
// pixel, PseudoColor), or that has fewer than 15 bits a pixel, cannot show them (the window
// library fails to make the window's picture, or shows it in wrong colours).

#include <string>

namespace platform {

// What the X display named by DISPLAY lacks, for a line of standard error ("the display :1 has 8
// bits a pixel in a colour map; the program needs true colour, 15 bits a pixel or more"); empty
// when its screen's windows are true colour of 15 bits or more, or when it cannot be asked. The
// screen is the one the name gives (":1.1" its second), whose default visual a window takes.
std::string x11ColourShortfall();

} // namespace platform
