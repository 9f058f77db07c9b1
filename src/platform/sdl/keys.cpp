/*
 * Turns SDL key presses and typed text into the bytes a DOS program reads. A key press is first
 * checked against the host's own shortcuts, which give no bytes; then the control, function and
 * cursor keys are tried in turn, and whatever is left gives an empty string. Characters come
 * through the text path instead, so a letter does not arrive twice. No state is kept between
 * calls.
 */
#include "platform/sdl/keys.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>

#include "platform/cp437.h"

namespace sdl_detail {

namespace {
// The braces build a string of exactly two bytes. The leading 0 is data, so the result must be
// handled by its size and not as a C string.
std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// Scan code of a cursor or editing key, from the grey block or from the keypad while Num Lock
// is off; 0 for any other key.
int cursorScanCode(int32_t key, bool numLock) {
    switch (key) {
        case SDLK_HOME:
            return 71;
        case SDLK_UP:
            return 72;
        case SDLK_PAGEUP:
            return 73;
        case SDLK_LEFT:
            return 75;
        case SDLK_RIGHT:
            return 77;
        case SDLK_END:
            return 79;
        case SDLK_DOWN:
            return 80;
        case SDLK_PAGEDOWN:
            return 81;
        case SDLK_INSERT:
            return 82;
        case SDLK_DELETE:
            return 83;
        default:
            break;
    }
    if (numLock) return 0;  // the keypad then types digits through text input
    // The keypad repeats the codes above, 7 giving 71 like Home; only 5 adds one of its own, 76.
    switch (key) {
        case SDLK_KP_7:
            return 71;
        case SDLK_KP_8:
            return 72;
        case SDLK_KP_9:
            return 73;
        case SDLK_KP_4:
            return 75;
        case SDLK_KP_5:
            return 76;
        case SDLK_KP_6:
            return 77;
        case SDLK_KP_1:
            return 79;
        case SDLK_KP_2:
            return 80;
        case SDLK_KP_3:
            return 81;
        case SDLK_KP_0:
            return 82;
        case SDLK_KP_PERIOD:
            return 83;
        default:
            return 0;
    }
}
}  // namespace

std::string dosKeyBytes(int32_t key, uint16_t modifiers) {
    // Host shortcuts go first: Ctrl+F10 would otherwise come out below as the bytes 0, 68.
    if (hostKey(key, modifiers) != HostKey::None) return {};
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "\r";
        case SDLK_ESCAPE:
            return "\x1b";
        case SDLK_BACKSPACE:
            return "\b";
        case SDLK_TAB:
            return "\t";
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return extended(59 + (key - SDLK_F1));
    const int scan = cursorScanCode(key, (modifiers & KMOD_NUM) != 0);
    if (scan != 0) return extended(scan);
    return {};
}

std::string dosTextBytes(std::string_view utf8) {
    std::string bytes = cp437::fromUtf8(utf8);
    // Text input never carries control characters on purpose; keep them out of the stream.
    std::erase_if(bytes, [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
    return bytes;
}

HostKey hostKey(int32_t key, uint16_t modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) return HostKey::ToggleFullScreen;
    if (ctrl && key == SDLK_F10) return HostKey::ReleasePointer;
    if (key == SDLK_PRINTSCREEN) return HostKey::PrintScreen;
    // SDL's letter key codes ignore Shift, so Ctrl+Shift+P prints too.
    if (ctrl && !alt && key == SDLK_p) return HostKey::PrintScreen;
    return HostKey::None;
}

}  // namespace sdl_detail
