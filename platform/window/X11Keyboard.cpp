#include "platform/window/X11Keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>

namespace platform {

bool x11RightAltIsAltGr(_XDisplay* display)
{
    if (!display)
        return false;
    // The key is found by its name, not its number: the numbers differ between the server's key
    // code sets (evdev, xfree86), the names do not.
    XkbDescPtr keyboard = XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd);
    if (!keyboard)
        return false;
    bool altGr = false;
    XkbStateRec state;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys
        && XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
            if (std::strncmp(keyboard->names->keys[code].name, "RALT", XkbKeyNameLength) != 0)
                continue;
            int groups = XkbKeyNumGroups(keyboard, code);
            if (groups == 0)
                break;
            // A group beyond the key's own wraps to its first, as the server reads it.
            int group = state.group < groups ? state.group : 0;
            KeySym sym = XkbKeySymEntry(keyboard, code, 0, group);
            altGr = sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch;
            break;
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return altGr;
}

X11Key x11KeyOf(const void* event)
{
    const auto* x = static_cast<const XEvent*>(event);
    if (x->type != KeyPress && x->type != KeyRelease)
        return {};
    return { x->xkey.keycode, x->type == KeyPress };
}

} // namespace platform
