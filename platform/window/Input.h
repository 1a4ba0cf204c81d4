#pragma once

// Turns a back end's raw input into window messages:
// - keys become WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP while Alt (and not Control)
//   is held; wParam is the virtual key, lParam has the repeat count 1 in bits 0-15, bit 29 set
//   while Alt is held, bit 30 set when the back end tells the key-down is the window system's
//   auto-repeat of a key already down, and bit 31 set on release;
// - Backspace, Tab, Enter, Escape and Control+letter add the WM_CHAR of their control code
//   right after the key-down (keyCharacter); typed text (UTF-8) becomes one WM_CHAR per
//   character, or WM_SYSCHAR while Alt is held, with bit 30 when it comes right after an
//   auto-repeated key-down (the auto-repeat's character): wParam is its cp1252 byte, or, for a
//   character that cp1252 lacks (U+2212, the minus sign a keypad or a paste can give), its
//   Unicode number, above 255 (U+FFFD for one beyond 16 bits and for a malformed sequence), so
//   that the field it reaches reads it or refuses it with a sign, never loses it unseen. AltGr is
//   not Alt: back ends report no VK_MENU for it, so what it types arrives as WM_CHAR;
// - mouse events become WM_MOUSEMOVE and the button messages with the MK_* flags in wParam
//   and the position in lParam; outside the client area they are dropped unless the window
//   has captured the mouse;
// - focus changes become WM_SETFOCUS/WM_KILLFOCUS, and losing the focus forgets the held
//   keys and buttons (their releases go to another window);
// - a close request becomes WM_CLOSE.

#include "platform/window/Backend.h"
#include "platform/window/Messages.h"

#include <array>
#include <deque>

namespace platform {

class InputTranslator {
public:
    void translate(
        const InputEvent& event, WindowHandle window, const gfx::Size& client, bool captured, std::deque<Message>& out);

private:
    bool down(uint8_t vk) const { return m_down[vk]; }

    std::array<bool, 256> m_down {};
    bool m_altAlone = false;
    // The last input was an auto-repeated key-down: the text that follows is its repeat's.
    bool m_textRepeats = false;
    uint64_t m_buttons = 0;
    bool m_focused = false;
};

} // namespace platform
