// Keyboard helpers. A KeyCode is the character code of an ordinary key, or 1000 + the scan code
// of an extended key (F1 = 1059).
#pragma once

#include <cstdint>

using KeyCode = int16_t;

constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeyF1 = 1059;
constexpr KeyCode kKeyF2 = 1060;

bool keyWaiting();
int readKeyByte();
KeyCode readKeyCode();
void flushKeys();
