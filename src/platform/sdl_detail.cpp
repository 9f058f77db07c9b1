/*
 * Holds helpers of the SDL host: key and text translation, pointer arithmetic, screen-print paths
 * and the speaker's square wave. dosKeyBytes() asks hostKey() first, so a key the host keeps
 * yields no bytes; printable characters come through dosTextBytes() instead. createPrintFile()
 * claims a file named by printFileName(). In ToneRenderer, schedule() and overlay() place sounds
 * on a sample time line through sampleFor(), and render() plays it back under the same mutex.
 */
#include "platform/sdl_detail.h"

#include <SDL2/SDL_keycode.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/cp437.h"

namespace sdl_detail {

namespace {
// The list constructor keeps the leading zero byte, where a C string would end. F1 becomes the two
// bytes 0 and 59.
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
    // Relies on SDLK_F1 to SDLK_F10 being consecutive: F10 gives 59 + 9 = 68. Ctrl+F10 does not
    // get here, as hostKey() has taken it.
    if (key >= SDLK_F1 && key <= SDLK_F10) return extended(59 + (key - SDLK_F1));
    const int scan = cursorScanCode(key, (modifiers & KMOD_NUM) != 0);
    if (scan != 0) return extended(scan);
    return {};
}

// Characters from 128 up must survive the filter, hence its unsigned comparison: where char is
// signed they are negative and would count as below 32.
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
    if (ctrl && !alt && key == SDLK_p) return HostKey::PrintScreen;
    return HostKey::None;
}

// Moves by delta * 8 / ratio pixels and keeps the remainder in carry, so slow motion adds up. With
// ratio 16, a delta of 3 gives 24 / 16 = 1 pixel and carry 8; a further delta of 1 gives 8 + 8 =
// 16, one more pixel and carry 0.
void MickeyAxis::move(int delta, int ratio, int maxPosition) {
    ratio = std::max(ratio, 1);
    const int64_t total = static_cast<int64_t>(delta) * 8 + carry;
    const int64_t pixels = total / ratio;  // truncates towards zero, both directions alike
    carry = static_cast<int>(total - pixels * ratio);
    const int64_t target = position + pixels;
    position = static_cast<int>(std::clamp<int64_t>(target, 0, maxPosition));
    if (target != position) carry = 0;  // motion past the edge is lost, its fraction too
}

std::string printFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "hanvelo-%04d.png", number);
    return name;
}

// The first line that sets the key decides: if its value is unusable, the result is empty and
// later lines are not tried. With home /home/me, the value "$HOME/Pictures/" gives
// /home/me/Pictures.
std::string picturesDirFromUserDirs(std::string_view file, std::string_view home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        if (end == std::string_view::npos) end = file.size();
        std::string_view line = file.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') return {};
        line = line.substr(1, line.size() - 2);
        std::string dir;
        if (line.starts_with("$HOME")) {
            // With no home the value would turn into a path from the root, such as /Pictures.
            if (home.empty()) return {};
            dir = std::string(home) + std::string(line.substr(5));
        } else if (line.starts_with("/")) {
            dir = std::string(line);
        } else {
            return {};  // only absolute paths and paths below $HOME are valid there
        }
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    return {};
}

// Creates an empty file under the first free number from firstNumber on and returns that number,
// so the caller can start its next search after it. path is set only on success; otherwise the
// result is -1.
int createPrintFile(const std::string& folder, int firstNumber, std::string& path) {
    constexpr int kLastNumber = 99999;
    for (int n = std::max(firstNumber, 1); n <= kLastNumber; ++n) {
        std::string candidate = folder + "/" + printFileName(n);
        // O_EXCL: the file is ours only when it did not exist; an existing one stays untouched.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            path = std::move(candidate);
            return n;
        }
        // Only a taken name is worth another try; an error such as a missing folder would come
        // back for the next number too.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

ToneRenderer::ToneRenderer(int sampleRate, int amplitude, int marginMs)
    : rate_(std::max(sampleRate, 1)),
      amplitude_(std::clamp(amplitude, 0, 32767)),
      marginSamples_(static_cast<uint64_t>(std::max(marginMs, 0)) * rate_ / 1000) {}

uint64_t ToneRenderer::sampleFor(uint64_t timeUs) {
    const uint64_t second = static_cast<uint64_t>(rate_);
    bool anchor = !anchored_ || timeUs < anchorUs_;
    uint64_t target = 0;
    if (!anchor) {
        // At 48000 samples a second, a change 10 ms after the anchor lands 10000 * 48000 / 1000000
        // = 480 samples after it. Measuring from the anchor, not from the previous change, keeps
        // rounding from adding up.
        target = anchorSample_ + (timeUs - anchorUs_) * second / 1000000;
        const bool silentLong = queue_.empty() && hz_ == 0 && rendered_ >= overlayEnd_ &&
                                rendered_ - std::max(lastChangeSample_, overlayEnd_) >= second;
        // Too late to place, far ahead of the device (it stalled, or the clocks drifted), or
        // after a long silence: start a new time line a margin ahead of the device.
        anchor = target < rendered_ || target > rendered_ + second || silentLong;
    }
    if (anchor) {
        anchored_ = true;
        anchorUs_ = timeUs;
        anchorSample_ = rendered_ + marginSamples_;
        target = anchorSample_;
        if (!queue_.empty()) {
            hz_ = queue_.back().hz;
            queue_.clear();
        }
    }
    return target;
}

void ToneRenderer::schedule(uint64_t timeUs, int hz) {
    std::lock_guard lock(mutex_);
    const uint64_t sample = sampleFor(timeUs);
    constexpr std::size_t kMaxQueued = 8192;  // a device that stopped must not grow this forever
    // With the queue full, the oldest change is applied early to make room for the newest.
    if (queue_.size() >= kMaxQueued) {
        hz_ = queue_.front().hz;
        queue_.pop_front();
    }
    queue_.push_back({sample, std::max(hz, 0)});
}

void ToneRenderer::overlay(uint64_t timeUs, int durationMs, int hz) {
    std::lock_guard lock(mutex_);
    overlayStart_ = sampleFor(timeUs);
    overlayEnd_ = overlayStart_ + static_cast<uint64_t>(std::max(durationMs, 0)) * rate_ / 1000;
    overlayHz_ = std::max(hz, 0);
}

void ToneRenderer::render(int16_t* out, std::size_t count) {
    std::lock_guard lock(mutex_);
    const int nyquist = rate_ / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const uint64_t s = rendered_ + i;
        // Several changes may be due by the same sample; the last of them wins.
        while (!queue_.empty() && queue_.front().sample <= s) {
            hz_ = queue_.front().hz;
            lastChangeSample_ = queue_.front().sample;
            queue_.pop_front();
        }
        // The overlay only masks hz_, which the loop above keeps current, so the program's tone
        // comes back as it stands by then.
        int hz = (s >= overlayStart_ && s < overlayEnd_) ? overlayHz_ : hz_;
        hz = std::min(hz, nyquist);
        if (hz <= 0) {
            out[i] = 0;
            phase_ = 0.0;
            continue;
        }
        // At 48000 samples a second a 12000 Hz tone steps the phase by 0.25: two samples high, two
        // low. The phase carries over from one tone to the next and restarts at 0 only after
        // silence.
        out[i] = static_cast<int16_t>(phase_ < 0.5 ? amplitude_ : -amplitude_);
        phase_ += static_cast<double>(hz) / rate_;
        if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    }
    rendered_ += count;
}

uint64_t ToneRenderer::renderedSamples() const {
    std::lock_guard lock(mutex_);
    return rendered_;
}

}  // namespace sdl_detail
