// The window host's keys: key presses and text as the DOS key stream, and the host's own keys.
#include "platform/sdl/keys.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>

using namespace sdl_detail;

namespace {

std::string ext(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

TEST(SdlKeys, KeyPressesBecomeTheDosKeyStream) {
    struct Case {
        SDL_Keycode key;
        uint16_t mods;
        std::string bytes;
    };
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, "\r"},
        {SDLK_KP_ENTER, KMOD_NUM, "\r"},
        {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
        {SDLK_BACKSPACE, KMOD_NONE, "\b"},
        {SDLK_TAB, KMOD_NONE, "\t"},
        {SDLK_F1, KMOD_NONE, ext(59)},
        {SDLK_F2, KMOD_SHIFT, ext(60)},
        {SDLK_F10, KMOD_NONE, ext(68)},
        {SDLK_HOME, KMOD_NONE, ext(71)},
        {SDLK_UP, KMOD_NUM, ext(72)},
        {SDLK_PAGEUP, KMOD_NONE, ext(73)},
        {SDLK_LEFT, KMOD_NONE, ext(75)},
        {SDLK_RIGHT, KMOD_NONE, ext(77)},
        {SDLK_END, KMOD_NONE, ext(79)},
        {SDLK_DOWN, KMOD_NONE, ext(80)},
        {SDLK_PAGEDOWN, KMOD_NONE, ext(81)},
        {SDLK_INSERT, KMOD_NONE, ext(82)},
        {SDLK_DELETE, KMOD_NONE, ext(83)},
        // The keypad is a cursor block while Num Lock is off, digits (text input) while on.
        {SDLK_KP_7, KMOD_NONE, ext(71)},
        {SDLK_KP_8, KMOD_NONE, ext(72)},
        {SDLK_KP_5, KMOD_NONE, ext(76)},
        {SDLK_KP_3, KMOD_NONE, ext(81)},
        {SDLK_KP_0, KMOD_NONE, ext(82)},
        {SDLK_KP_PERIOD, KMOD_NONE, ext(83)},
        {SDLK_KP_5, KMOD_NUM, ""},
        // Characters come through text input; host keys never reach the program.
        {SDLK_a, KMOD_NONE, ""},
        {SDLK_1, KMOD_NONE, ""},
        {SDLK_RETURN, KMOD_LALT, ""},
        {SDLK_F10, KMOD_LCTRL, ""},
        {SDLK_PRINTSCREEN, KMOD_NONE, ""},
        {SDLK_p, KMOD_RCTRL, ""},
        {SDLK_F11, KMOD_NONE, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dosKeyBytes(c.key, c.mods), c.bytes) << "key " << c.key << " mods " << c.mods;
}

TEST(SdlKeys, HostKeysAndText) {
    EXPECT_EQ(hostKey(SDLK_RETURN, KMOD_LALT), HostKey::ToggleFullScreen);
    EXPECT_EQ(hostKey(SDLK_KP_ENTER, KMOD_RALT), HostKey::ToggleFullScreen);
    EXPECT_EQ(hostKey(SDLK_F10, KMOD_LCTRL), HostKey::ReleasePointer);
    EXPECT_EQ(hostKey(SDLK_PRINTSCREEN, KMOD_NONE), HostKey::PrintScreen);
    EXPECT_EQ(hostKey(SDLK_p, KMOD_LCTRL), HostKey::PrintScreen);
    EXPECT_EQ(hostKey(SDLK_p, KMOD_LCTRL | KMOD_LALT), HostKey::None);
    EXPECT_EQ(hostKey(SDLK_p, KMOD_NONE), HostKey::None);
    EXPECT_EQ(hostKey(SDLK_RETURN, KMOD_NONE), HostKey::None);

    // German letters arrive as their code page 437 bytes; what the code page lacks is dropped.
    EXPECT_EQ(dosTextBytes("W\xC3\xA4hle \xC3\x9F\xE2\x82\xAC!"), "W\x84hle \xE1!");
    EXPECT_EQ(dosTextBytes("\xC3\x9C\xC3\xB6"), "\x9A\x94");
}

}  // namespace
