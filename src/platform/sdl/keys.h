// The window host's keys: SDL key presses and text input as the DOS key stream, and the keys
// the host keeps for itself. Plain translation, tested without a display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sdl_detail {

// The DOS key-stream bytes for a key press: the control keys as their character code (Enter
// 13, Esc 27, Backspace 8, Tab 9), the function, cursor and keypad keys as 0 followed by the
// PC scan code. Empty for keys whose character arrives through text input (letters, digits,
// the keypad while Num Lock is on) and for keys the program has no code for. sdlKey is an SDL
// key code, modifiers the SDL modifier state.
std::string dosKeyBytes(int32_t sdlKey, uint16_t modifiers);

// Text typed (UTF-8) as code page 437 bytes; characters the code page lacks are dropped.
std::string dosTextBytes(std::string_view utf8);

// Keys the host handles itself; they never reach the program.
enum class HostKey { None, ToggleFullScreen, ReleasePointer, PrintScreen };
HostKey hostKey(int32_t sdlKey, uint16_t modifiers);

}  // namespace sdl_detail
