#pragma once

// The key codes of the framework's key events (qelEvent::key) and the modifier bits that come
// with them: the one list every layer that names a key reads. The window procedure makes these
// codes from the platform's virtual keys (platform/window/Keys.h) and messages
// (platform/window/Messages.h).
//
// A typed character is its own cp1252 code; one that cp1252 lacks (U+2212, the minus sign) is its
// Unicode number, above 255 and below 0x10000, which no text can hold as it is. A key that types
// nothing is its number in the upper half of the code, so that no character is ever mistaken for
// one: the function keys F1..F12 are 1..12 there, and the editing and moving keys follow.

#include <cstdint>

// Typed characters the framework treats as keys.
constexpr int32_t QEL_KEY_TAB = 9;
constexpr int32_t QEL_KEY_ENTER = 13;
constexpr int32_t QEL_KEY_ESCAPE = 27;
constexpr int32_t QEL_KEY_SPACE = 32;

// The special keys, their numbers shifted into the upper half.
constexpr int32_t qelSpecialKey(int32_t number)
{
    return number << 16;
}
constexpr int32_t QEL_KEY_F1 = qelSpecialKey(0x01); // F2..F12 follow: QEL_KEY_F1 + qelSpecialKey(n - 1)
constexpr int32_t QEL_KEY_F4 = qelSpecialKey(0x04);
constexpr int32_t QEL_KEY_INSERT = qelSpecialKey(0x0D);
constexpr int32_t QEL_KEY_DELETE = qelSpecialKey(0x0E);
constexpr int32_t QEL_KEY_HOME = qelSpecialKey(0x0F);
constexpr int32_t QEL_KEY_END = qelSpecialKey(0x10);
constexpr int32_t QEL_KEY_PAGE_UP = qelSpecialKey(0x12);
constexpr int32_t QEL_KEY_PAGE_DOWN = qelSpecialKey(0x13);
constexpr int32_t QEL_KEY_LEFT = qelSpecialKey(0x14);
constexpr int32_t QEL_KEY_RIGHT = qelSpecialKey(0x15);
constexpr int32_t QEL_KEY_UP = qelSpecialKey(0x16);
constexpr int32_t QEL_KEY_DOWN = qelSpecialKey(0x17);
// Alt pressed and released with no other key between.
constexpr int32_t QEL_KEY_ALT_ALONE = qelSpecialKey(0x18);

// Modifier bits.
constexpr int32_t QEL_SHIFT_KEY = 1;
constexpr int32_t QEL_CONTROL_KEY = 2;
constexpr int32_t QEL_ALT_KEY = 4;
constexpr int32_t QEL_LEFT_BUTTON = 8;
