// The window host's input fed SDL events as the devices send them: touch and pen drive the
// pointer absolutely and press the left button, never through the capture; a second finger is
// ignored while one draws; the mouse goes on from where a pen left the pointer.
#include "platform/sdl/sdl_input.h"

#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/host/host.h"

namespace {

using Request = SdlInput::Request;

// A window of 1280 x 960 showing the picture at twice its size.
const Viewport kDouble{{0, 0, 1280, 960}, 1280, 960};
// A wide window: the picture at 640 x 480 between bars of 180 pixels.
const Viewport kBars{{180, 0, 640, 480}, 1000, 480};

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

struct Seen {
    int buttons, x, y;
    bool operator==(const Seen& o) const { return buttons == o.buttons && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "buttons " << s.buttons << " at " << s.x << ", " << s.y;
}

Seen query(SdlInput& in) {
    const int b = in.queryButtons();
    return {b, in.x(), in.y()};
}

// What the program reads once the press latch has shown it the state waiting (a release
// sample, a tap): the live state.
Seen settled(SdlInput& in) {
    Seen seen = query(in);
    for (int i = 0; i < PressLatch::kHoldQueries; ++i) seen = query(in);
    return seen;
}

// The pointer in relative mode, held by the window, at its start in the middle.
SdlInput captured() {
    SdlInput in;
    in.setCaptured(true);
    in.setRatio(8, 8);
    return in;
}

TEST(SdlInput, FingerPressesMovesAndReleasesTheLeftButton) {
    SdlInput in = captured();
    EXPECT_EQ(in.handle(finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), kDouble), Request::None);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 160, 240}));
    in.handle(finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f), kDouble);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 320, 240}));
    in.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.625f), kDouble);
    // The lift is handed on exactly, first with the button still held (the stroke's last
    // sample), then released.
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 320, 300}));
    EXPECT_EQ(settled(in), (Seen{0, 320, 300}));

    // A tap shorter than the gap between two queries is still one press, then its release.
    in.handle(finger(SDL_FINGERDOWN, 2, 0.75f, 0.25f), kDouble);
    in.handle(finger(SDL_FINGERUP, 2, 0.75f, 0.25f), kDouble);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 480, 120}));
    EXPECT_EQ(settled(in), (Seen{0, 480, 120}));

    // Beside the picture: the nearest edge.
    in.handle(finger(SDL_FINGERDOWN, 3, 0.05f, 0.5f), kBars);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 0, 240}));
}

TEST(SdlInput, SecondFingerAndTheMouseWaitWhileAFingerDraws) {
    SdlInput in = captured();
    in.handle(finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f), kDouble);
    in.handle(finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f), kDouble);
    in.handle(finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), kDouble);
    in.handle(motion(0, 0, 50, 50), kDouble);  // the touch screen's own pointer motion
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 160, 120}));
    in.handle(finger(SDL_FINGERUP, 2, 0.8f, 0.8f), kDouble);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 160, 120}));  // the second finger's lift: nothing
    in.handle(finger(SDL_FINGERUP, 1, 0.25f, 0.25f), kDouble);
    EXPECT_EQ(settled(in), (Seen{0, 160, 120}));
    // Touches the mouse made up itself are the mouse, not a finger.
    SDL_Event fromMouse = finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    in.handle(fromMouse, kDouble);
    EXPECT_EQ(settled(in), (Seen{0, 160, 120}));
}

TEST(SdlInput, TouchAndPenNeverGoThroughTheCapture) {
    // The pointer released (Ctrl+F10): a mouse click asks to capture it again and is not
    // passed on; a touch or a pen presses at once, where it touches.
    SdlInput in;
    EXPECT_EQ(in.handle(button(SDL_MOUSEBUTTONDOWN, 100, 100), kDouble), Request::CapturePointer);
    EXPECT_EQ(in.handle(button(SDL_MOUSEBUTTONUP, 100, 100), kDouble), Request::None);
    EXPECT_EQ(query(in), (Seen{0, 320, 240}));

    EXPECT_EQ(in.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), kDouble), Request::None);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 320, 120}));
    in.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.25f), kDouble);
    EXPECT_EQ(settled(in), (Seen{0, 320, 120}));

    EXPECT_EQ(in.handle(button(SDL_MOUSEBUTTONDOWN, 401, 301, SDL_TOUCH_MOUSEID), kDouble),
              Request::None);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 200, 150}));
    in.handle(motion(601, 501, 0, 0, SDL_TOUCH_MOUSEID), kDouble);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 300, 250}));
    in.handle(button(SDL_MOUSEBUTTONUP, 601, 503, SDL_TOUCH_MOUSEID), kDouble);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 300, 251}));
    EXPECT_EQ(settled(in), (Seen{0, 300, 251}));
}

TEST(SdlInput, MouseGoesOnFromWhereThePenLeftThePointer) {
    SdlInput in = captured();
    in.handle(motion(0, 0, -20, 10), kDouble);
    EXPECT_EQ(query(in), (Seen{0, 300, 250}));
    in.handle(button(SDL_MOUSEBUTTONDOWN, 801, 201, SDL_TOUCH_MOUSEID), kDouble);
    in.handle(button(SDL_MOUSEBUTTONUP, 801, 201, SDL_TOUCH_MOUSEID), kDouble);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 400, 100}));
    EXPECT_EQ(settled(in), (Seen{0, 400, 100}));
    in.handle(motion(0, 0, 10, 0), kDouble);
    in.handle(motion(0, 0, 0, -4), kDouble);
    EXPECT_EQ(query(in), (Seen{0, 410, 96}));
    // The speed setting still counts: 16 mickeys per 8 pixels, half speed.
    in.setRatio(16, 16);
    in.handle(motion(0, 0, 20, 20), kDouble);
    EXPECT_EQ(query(in), (Seen{0, 420, 106}));
}

TEST(SdlInput, TrembleOfTheMouseStaysOutOfTheStroke) {
    // A press, then the hand's tremor of one mickey back and forth: the position read stays;
    // a deliberate movement goes through; the release is exact.
    SdlInput in = captured();
    in.handle(button(SDL_MOUSEBUTTONDOWN, 0, 0), kDouble);
    for (int i = 0; i < 10; ++i) {
        in.handle(motion(0, 0, i % 2 == 0 ? 1 : -1, 0), kDouble);
        ASSERT_EQ(query(in), (Seen{kMouseLeft, 320, 240})) << "swing " << i;
    }
    for (int i = 0; i < 5; ++i) in.handle(motion(0, 0, 2, 0), kDouble);
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 330, 240}));
    in.handle(motion(0, 0, 1, 0), kDouble);
    EXPECT_EQ(query(in).x, 331);  // travelling: a step ahead arrives at once ...
    in.handle(motion(0, 0, -1, 0), kDouble);
    EXPECT_EQ(query(in).x, 331);  // ... a step back is held ...
    in.handle(button(SDL_MOUSEBUTTONUP, 0, 0), kDouble);
    // ... and the release is exact, read with the button still held before it goes up.
    EXPECT_EQ(query(in), (Seen{kMouseLeft, 330, 240}));
    EXPECT_EQ(settled(in), (Seen{0, 330, 240}));
}

TEST(SdlInput, TextTypedWithCtrlIsACommand) {
    // Each key press and the text it types: with Ctrl the text is dropped (Ctrl+P prints),
    // with Ctrl and Alt together (AltGr on German keyboards) it is typed.
    struct Case {
        SDL_Keycode key;
        uint16_t mods;
        const char* text;
        Request request;
        std::string typed;
    };
    const Case cases[] = {
        {SDLK_p, KMOD_LCTRL, "p", Request::PrintScreen, ""},
        {SDLK_a, KMOD_NONE, "a", Request::None, "a"},
        {SDLK_x, KMOD_RCTRL, "x", Request::None, ""},
        {SDLK_q, KMOD_LCTRL | KMOD_LALT, "@", Request::None, "@"},
        {SDLK_a, KMOD_SHIFT, "\xC3\x84", Request::None, "\x8E"},  // Ä in code page 437
    };
    for (const Case& c : cases) {
        SdlInput in;
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = c.key;
        press.key.keysym.mod = c.mods;
        EXPECT_EQ(in.handle(press, kDouble), c.request) << c.text;
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, "%s", c.text);
        in.handle(text, kDouble);
        std::string typed;
        while (in.keyWaiting()) typed += static_cast<char>(in.readKey());
        EXPECT_EQ(typed, c.typed) << c.text;
    }
}

}  // namespace
