/*
 * Turns SDL events into a queue of DOS key bytes and a pointer with buttons, which the program
 * polls at its own pace. Mouse, pen and finger positions all become a raw point that passes
 * through moveRaw into filter_ and then latch_, and x() and y() read the latch. Relative motion is
 * summed in px_ and py_, which absolute sources overwrite so both kinds can alternate. The
 * changed_ and moved_ flags stay set until taken, so several events may be handled between two
 * polls.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/graphics.h"
#include "platform/host/host.h"
#include "platform/sdl/keys.h"

using sdl_detail::HostKey;

namespace {
constexpr int kMaxX = kScreenWidth - 1;
constexpr int kMaxY = kScreenHeight - 1;
constexpr int kMiddle = 4;

// 0 stands for a button without a bit here; or-ing it into swallowed_ changes nothing, and the
// swallowed test on release fails for it.
int buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return kMouseLeft;
        case SDL_BUTTON_RIGHT:
            return kMouseRight;
        case SDL_BUTTON_MIDDLE:
            return kMiddle;
        default:
            return 0;
    }
}

// A mouse event that a touch screen or a pen made: it carries an absolute position.
bool fromTouchOrPen(Uint32 which) {
    return which == SDL_TOUCH_MOUSEID;
}
}  // namespace

SdlInput::Request SdlInput::handle(const SDL_Event& e, const Viewport& view) {
    switch (e.type) {
        case SDL_KEYUP:
            // Without this, text arriving after Ctrl was let go would still be taken for a command
            // and dropped.
            keyMods_ = e.key.keysym.mod;
            return Request::None;
        case SDL_KEYDOWN: {
            changed_ = true;
            const SDL_Keycode key = e.key.keysym.sym;
            const uint16_t mods = e.key.keysym.mod;
            keyMods_ = mods;
            switch (sdl_detail::hostKey(key, mods)) {
                case HostKey::ToggleFullScreen:
                    // Auto-repeat of a held key must not toggle again; the repeat is still
                    // consumed here and never reaches the key queue.
                    return e.key.repeat == 0 ? Request::ToggleFullScreen : Request::None;
                case HostKey::ReleasePointer:
                    return Request::ReleasePointer;
                case HostKey::PrintScreen:
                    return e.key.repeat == 0 ? Request::PrintScreen : Request::None;
                case HostKey::None:
                    break;
            }
            for (char c : sdl_detail::dosKeyBytes(key, mods))
                keys_.push_back(static_cast<uint8_t>(c));
            return Request::None;
        }
        // Ctrl and Alt held together still give text; only Ctrl without Alt suppresses it.
        case SDL_TEXTINPUT: {
            changed_ = true;
            // With Ctrl held the key is a command (Ctrl+P prints), not text. The text follows
            // the press of its key, which tells the modifiers held.
            if ((keyMods_ & KMOD_CTRL) != 0 && (keyMods_ & KMOD_ALT) == 0) return Request::None;
            for (char c : sdl_detail::dosTextBytes(e.text.text))
                keys_.push_back(static_cast<uint8_t>(c));
            return Request::None;
        }
        case SDL_MOUSEMOTION:
            if (fingerDown_) return Request::None;  // the finger draws; the mouse waits
            changed_ = true;
            // Absolute sources are tested first, so a pen works even while the mouse is captured.
            // With neither mode on, plain mouse motion leaves the pointer alone.
            if (absolute_ || fromTouchOrPen(e.motion.which)) {
                // Half a pixel is added to aim at the middle of the window pixel: 7 is passed as
                // 7.5.
                moveRaw(windowPoint(e.motion.x + 0.5, e.motion.y + 0.5, view), true);
            } else if (captured_) {
                px_.move(e.motion.xrel, ratioH_, kMaxX);
                py_.move(e.motion.yrel, ratioV_, kMaxY);
                moveRaw({px_.exact(ratioH_), py_.exact(ratioV_)}, false);
            }
            return Request::None;
        case SDL_MOUSEBUTTONDOWN: {
            if (fingerDown_) return Request::None;
            changed_ = true;
            const int bit = buttonBit(e.button.button);
            const bool pen = fromTouchOrPen(e.button.which);
            if (!absolute_ && !captured_ && !pen) {
                swallowed_ |= bit;  // a click into the window takes the pointer back
                return Request::CapturePointer;
            }
            // The position goes in before the press, because press() hands raw_ to the filter and
            // the latch.
            if (absolute_ || pen)
                moveRaw(windowPoint(e.button.x + 0.5, e.button.y + 0.5, view), true);
            press(bit);
            return Request::None;
        }
        case SDL_MOUSEBUTTONUP: {
            if (fingerDown_) return Request::None;
            changed_ = true;
            const int bit = buttonBit(e.button.button);
            // The release belonging to the capturing click is dropped too, once, so the program
            // never sees half a click.
            if ((swallowed_ & bit) != 0) {
                swallowed_ &= ~bit;
                return Request::None;
            }
            if (absolute_ || fromTouchOrPen(e.button.which))
                moveRaw(windowPoint(e.button.x + 0.5, e.button.y + 0.5, view), true);
            release(bit);
            return Request::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return Request::None;  // the mouse again
            const bool drawing = fingerDown_ && e.tfinger.fingerId == finger_;
            // A second finger's press is dropped while one draws, and so are its motion and lift,
            // whose id differs from finger_; otherwise its lift would release the button of the
            // first.
            if (e.type == SDL_FINGERDOWN ? fingerDown_ : !drawing) return Request::None;
            changed_ = true;
            // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is
            // 400.
            const pointer_filter::Point at =
                windowPoint(e.tfinger.x * view.width, e.tfinger.y * view.height, view);
            if (e.type == SDL_FINGERDOWN) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                moveRaw(at, true);
                press(kMouseLeft);  // the pointer is put there, without a trail from before
            } else if (e.type == SDL_FINGERMOTION) {
                moveRaw(at, true);
            } else {
                moveRaw(at, true);
                release(kMouseLeft);
                fingerDown_ = false;
            }
            return Request::None;
        }
        default:
            return Request::None;
    }
}

pointer_filter::Point SdlInput::windowPoint(double x, double y, const Viewport& view) const {
    return {frame_paint::windowToLogical(x, view.box.x, view.box.w, kScreenWidth),
            frame_paint::windowToLogical(y, view.box.y, view.box.h, kScreenHeight)};
}

void SdlInput::moveRaw(pointer_filter::Point raw, bool absoluteSource) {
    raw_ = raw;
    if (absoluteSource) {
        // The mickey count follows, so that the mouse goes on from where a pen or finger left
        // the pointer.
        px_ = {std::clamp(static_cast<int>(std::floor(raw.x)), 0, kMaxX), 0};
        py_ = {std::clamp(static_cast<int>(std::floor(raw.y)), 0, kMaxY), 0};
    }
    // Read before the latch moves, for the comparison below: going from 100.2 to 100.7 stays on
    // pixel 100 and does not set moved_.
    const int oldX = this->x(), oldY = this->y();
    filter_.move(raw);
    latch_.move(filter_.position());
    moved_ = moved_ || this->x() != oldX || this->y() != oldY;
}

void SdlInput::press(int bit) {
    filter_.press(raw_);
    latch_.press(bit, raw_);
    moved_ = true;
}

void SdlInput::release(int bit) {
    filter_.release(raw_);
    latch_.release(bit, raw_);
    moved_ = true;
}

bool SdlInput::takeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
}

bool SdlInput::takeMoved() {
    const bool was = moved_;
    moved_ = false;
    return was;
}

// Bytes are stored unsigned, so codes above 127 come back positive.
int SdlInput::readKey() {
    const int byte = keys_.front();
    keys_.pop_front();
    return byte;
}

void SdlInput::reset() {
    if (!absolute_) moveTo(kScreenWidth / 2, kScreenHeight / 2);
    ratioH_ = 8;
    ratioV_ = 16;
}

// The counters, raw_, filter and latch are all set together; one left behind would make the next
// motion or press start from the old spot.
void SdlInput::moveTo(int x, int y) {
    px_ = {std::clamp(x, 0, kMaxX), 0};
    py_ = {std::clamp(y, 0, kMaxY), 0};
    raw_ = {static_cast<double>(px_.position), static_cast<double>(py_.position)};
    filter_.place(raw_);
    latch_.place(raw_);
    moved_ = true;
}

void SdlInput::setRatio(int horizontal, int vertical) {
    ratioH_ = std::max(horizontal, 1);
    ratioV_ = std::max(vertical, 1);
    // The remainder was counted under the old ratio and means nothing under the new one.
    px_.carry = 0;
    py_.carry = 0;
}

int SdlInput::queryButtons() {
    // The query itself can shift the position the latch reports, so it is compared before and
    // after.
    const int oldX = x(), oldY = y();
    const int buttons = latch_.query() & (kMouseLeft | kMouseRight | kMiddle);
    moved_ = moved_ || x() != oldX || y() != oldY;
    return buttons;
}

int SdlInput::x() const {
    // Rounds down, then limits: 12.9 reads as 12, -0.5 as 0.
    return std::clamp(static_cast<int>(std::floor(latch_.position().x)), 0, kMaxX);
}

int SdlInput::y() const {
    return std::clamp(static_cast<int>(std::floor(latch_.position().y)), 0, kMaxY);
}

void SdlInput::setFilter(const pointer_filter::Settings& settings) {
    // The new filter takes over the old one's position, so changing settings does not make the
    // pointer jump.
    const pointer_filter::Point at = filter_.position();
    filter_ = pointer_filter::PointerFilter(settings);
    filter_.place(at);
}

void SdlInput::clear() {
    keys_.clear();
    latch_.clear();
    // The matching release may never come; a stale bit would swallow the release of a later click.
    // A stale fingerDown_ would likewise block the mouse.
    swallowed_ = 0;
    fingerDown_ = false;
}
