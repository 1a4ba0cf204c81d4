#pragma once

// What the X server's keyboard layout makes of the right Alt key. Layouts for most languages but
// English make it AltGr, the shift to the keys' third level ('/' and '?' on q and w of the
// Brazilian layout, '@', '{' and '[' on others); SDL reports it as right Alt all the same.

struct _XDisplay;

namespace platform {

// Whether the key the layout names RALT shifts to the third level (ISO_Level3_Shift) or to the
// other group (Mode_switch) in the keyboard's current group. False when the server tells nothing.
bool x11RightAltIsAltGr(_XDisplay* display);

// A key's press or release among the X server's events (an XEvent, as SDL passes it on): its key
// code, 0 for any other event.
struct X11Key {
    unsigned code = 0;
    bool pressed = false;
};
X11Key x11KeyOf(const void* event);

} // namespace platform
