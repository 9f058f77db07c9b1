/*
 * Does the window host's calculations: keys and text become DOS bytes, mouse motion becomes
 * pixels, a 640 x 480 frame becomes window pixels, and timed tones become samples. For the
 * picture, resize lays out the box and its scaling tables, and paint uses them to redraw the rows
 * that changed since its last call; the position functions convert between such a box and the
 * screen. For sound, changes are queued with a sample number and render takes them up when it gets
 * there, all under one mutex.
 */
#include "platform/sdl/sdl_detail.h"

#include <SDL2/SDL_keycode.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace sdl_detail {

namespace {
// Code 71 gives the two bytes 0, 71; the zero would end a C string, so the length has to travel
// with the data.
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
    // Asked first so that a key the host acts on is not typed as well: Alt+Enter gives nothing
    // here instead of a carriage return.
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
    // SDL numbers F1 to F10 in sequence, as the PC does: F1 gives 59, F10 gives 68. F11 and F12
    // end in an empty result.
    if (key >= SDLK_F1 && key <= SDLK_F10) return extended(59 + (key - SDLK_F1));
    const int scan = cursorScanCode(key, (modifiers & KMOD_NUM) != 0);
    if (scan != 0) return extended(scan);
    return {};
}

std::string dosTextBytes(std::string_view utf8) {
    // Converted before filtering, so the filter judges code page bytes; its unsigned cast keeps
    // those from 128 up, which a signed char would make negative.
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

// At ratio 16 a delta of 3 makes total 24: one pixel and a carry of 8. A further delta of 1 makes
// 8 + 8 = 16: one more pixel, carry 0. The carry has the sign of the motion, so slow moves
// backwards add up too. maxPosition must not be negative, or the clamp has no valid range.
void MickeyAxis::move(int delta, int ratio, int maxPosition) {
    ratio = std::max(ratio, 1);
    const int64_t total = static_cast<int64_t>(delta) * 8 + carry;
    const int64_t pixels = total / ratio;  // truncates towards zero, both directions alike
    carry = static_cast<int>(total - pixels * ratio);
    const int64_t target = position + pixels;
    position = static_cast<int>(std::clamp<int64_t>(target, 0, maxPosition));
    if (target != position) carry = 0;  // motion past the edge is lost, its fraction too
}

// Position 1 with carry 8 at ratio 16 is 1.5. At position 0 the carry can be negative, hence the
// lower bound.
double MickeyAxis::exact(int ratio) const {
    return std::max(0.0, position + static_cast<double>(carry) / std::max(ratio, 1));
}

// In a 1920 x 1080 window Whole gives 1280 x 960 at (320, 60), while Fill is limited by the height
// and gives 1440 x 1080 at (240, 0). When not even factor 1 fits, Whole shrinks the picture as
// Fill does.
Letterbox letterbox(int windowWidth, int windowHeight, Scaling scaling) {
    constexpr int kW = 640, kH = 480;
    Letterbox box;
    if (windowWidth <= 0 || windowHeight <= 0) return box;
    const int whole = std::min(windowWidth / kW, windowHeight / kH);
    if (scaling == Scaling::Whole && whole >= 1) {
        box.w = kW * whole;
        box.h = kH * whole;
    } else if (static_cast<int64_t>(windowWidth) * kH <= static_cast<int64_t>(windowHeight) * kW) {
        // The larger picture that fits: limited by the width or by the height.
        box.w = windowWidth;
        box.h = static_cast<int>(static_cast<int64_t>(windowWidth) * kH / kW);
    } else {
        box.h = windowHeight;
        box.w = static_cast<int>(static_cast<int64_t>(windowHeight) * kW / kH);
    }
    // A side can round down to 0: a window 1 wide gives a height of 480 / 640.
    box.w = std::max(box.w, 1);
    box.h = std::max(box.h, 1);
    box.x = (windowWidth - box.w) / 2;
    box.y = (windowHeight - box.h) / 2;
    return box;
}

// Finds for each target pixel the source pixel it starts in and, where it crosses a border, the
// next one with its share in 1 / 256. From 640 to 960, pixel 1 covers 640 to 1280 in units of 1 /
// 960; the border is at 960, so source pixel 1 gets (1280 - 960) * 256 / 640 = 128, one half.
// Pixels 0 and 2 lie wholly in source pixels 0 and 1.
std::vector<Tap> scaleTaps(int sourceSize, int size, Scaling scaling) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(size, 0)));
    if (size <= 0 || sourceSize <= 0) return taps;
    const int64_t S = sourceSize, B = size;
    for (int x = 0; x < size; ++x) {
        Tap& t = taps[static_cast<std::size_t>(x)];
        // Window pixel x covers [x * S / B, (x + 1) * S / B) of the picture.
        const int64_t from = int64_t{x} * S, to = (int64_t{x} + 1) * S;  // in 1 / B pixels
        t.first = t.second = static_cast<int>(from / B);
        // When shrinking, a target pixel may cover more than the two source pixels a Tap can name,
        // so just the first is taken.
        if (scaling == Scaling::Whole || size < sourceSize) continue;
        const int64_t border = (from / B + 1) * B;  // where the next picture pixel begins
        if (border >= to || from / B + 1 >= S) continue;
        t.second = t.first + 1;
        t.weight = static_cast<int>((to - border) * 256 / S);
        // A share below 1 / 256 is dropped, and second with it, so that paint does not redraw a
        // row for a neighbour it does not show.
        if (t.weight == 0) t.second = t.first;
    }
    return taps;
}

int windowToScreen(int windowPos, int boxPos, int boxSize, int screenSize) {
    if (boxSize <= 0) return 0;
    const int64_t offset = static_cast<int64_t>(windowPos) - boxPos;
    // For a box of 1280 at 320, window position 325 gives 5 * 640 / 1280 = 2. Positions outside
    // the box end on its nearest edge pixel.
    const int64_t pos = offset < 0 ? -1 : offset * screenSize / boxSize;
    return static_cast<int>(std::clamp<int64_t>(pos, 0, screenSize - 1));
}

double windowToLogical(double windowPos, int boxPos, int boxSize, int screenSize) {
    if (boxSize <= 0) return 0;
    const double pos = (windowPos - boxPos) * screenSize / boxSize;
    // The upper bound is the largest double below screenSize, so cutting off the fraction still
    // leaves a valid pixel.
    return std::clamp(pos, 0.0, std::nextafter(static_cast<double>(screenSize), 0.0));
}

int screenToWindow(int screenPos, int boxPos, int boxSize, int screenSize) {
    if (screenSize <= 0 || boxSize <= 0) return boxPos;
    // The window pixels showing screen pixel p are those x with x * screenSize / boxSize == p,
    // as the painter maps them: from ceil(p * boxSize / screenSize) up to the next one's.
    auto firstOf = [&](int64_t p) { return (p * boxSize + screenSize - 1) / screenSize; };
    const int64_t p = std::clamp(screenPos, 0, screenSize - 1);
    // The middle of that range: in a box of 1280 at 320, screen pixel 2 covers offsets 4 and 5,
    // and (4 + 6 - 1) / 2 = 4 gives 324, which windowToScreen turns back into 2.
    return boxPos + static_cast<int>((firstOf(p) + firstOf(p + 1) - 1) / 2);
}

namespace {
// clang-format off
constexpr const char* kArrow[kArrowHeight] = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X......XXXXX",
    "X...X..X",
    "X..XX..X",
    "X.X  X..X",
    "XX   X..X",
    "X     X..X",
    "      X..X",
    "       XX",
};
// clang-format on
constexpr int kFrameWidth = 640, kFrameHeight = 480;
}  // namespace

// Paint draws 'X' black and '.' white and leaves the picture visible at ' '. The rows above have
// no trailing blanks, so a column past a row's end reads as ' '.
char arrowPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kArrowWidth || y >= kArrowHeight) return ' ';
    const std::string_view row = kArrow[y];
    return x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : ' ';
}

namespace {
// a and b mixed byte by byte, weight / 256 of b.
uint32_t mix(uint32_t a, uint32_t b, int weight) {
    // Treats all four bytes alike, whatever the channel order. The division rounds towards a: 0
    // and 255 at weight 128 give 127.
    if (weight == 0 || a == b) return a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF),
                  cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(ca + (cb - ca) * weight / 256) << shift;
    }
    return out;
}
}  // namespace

// The box and both tables must change together, since paint indexes the tables by the box's rows
// and columns. full_ makes the next paint cover the whole window, black borders included.
void FramePainter::resize(int windowWidth, int windowHeight) {
    width_ = std::max(windowWidth, 0);
    height_ = std::max(windowHeight, 0);
    const Scaling scaling = fill_ ? Scaling::Fill : Scaling::Whole;
    box_ = letterbox(width_, height_, scaling);
    columns_ = scaleTaps(kFrameWidth, box_.w, scaling);
    rows_ = scaleTaps(kFrameHeight, box_.h, scaling);
    full_ = true;
}

// Writes 32-bit pixels, with pitch counted in bytes, and returns the ranges of window rows
// written, the end not included: box rows 10 to 19 of a box at y 60 give {70, 80}. Frame rows are
// compared with shown_, the copy from earlier paints, and each box row that uses a changed one is
// built again. A new palette alone marks no row.
std::vector<std::pair<int, int>> FramePainter::paint(const uint8_t* frame,
                                                     const uint32_t palette[16], uint32_t black,
                                                     uint32_t white, bool pointerShown,
                                                     int pointerX, int pointerY, uint8_t* pixels,
                                                     int pitch) {
    std::vector<std::pair<int, int>> runs;
    if (width_ == 0 || height_ == 0 || box_.w == 0) return runs;
    const bool full =
        full_ || shown_.size() != static_cast<std::size_t>(kFrameWidth * kFrameHeight);
    // Frame rows to paint again: changed pixels, and the rows the pointer leaves or enters.
    std::vector<uint8_t> dirty(kFrameHeight, full ? 1 : 0);
    if (!full) {
        for (int y = 0; y < kFrameHeight; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * kFrameWidth;
            dirty[static_cast<std::size_t>(y)] =
                std::memcmp(frame + at, shown_.data() + at, kFrameWidth) != 0;
        }
        // A pointer at rest marks nothing; if the picture changes beneath it, the row is rebuilt
        // with the arrow on top.
        const bool moved = pointerShown != pointerDrawn_ ||
                           (pointerShown && (pointerX != drawnX_ || pointerY != drawnY_));
        auto markPointer = [&dirty](int top) {
            for (int y = std::max(top, 0); y < std::min(top + kArrowHeight, kFrameHeight); ++y)
                dirty[static_cast<std::size_t>(y)] = 1;
        };
        if (moved && pointerDrawn_) markPointer(drawnY_);
        if (moved && pointerShown) markPointer(pointerY);
    }
    if (full) {
        for (int y = 0; y < height_; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
            std::fill(row, row + width_, black);
        }
        runs.push_back({0, height_});
    }
    // A frame row in window colours, the pointer drawn over it.
    uint32_t source[2][kFrameWidth];
    // The frame row each slot holds, so that window rows showing the same frame row need not build
    // it again.
    int sourceRow[2] = {-1, -1};
    auto colours = [&](int slot, int sy) {
        if (sourceRow[slot] == sy) return source[slot];
        uint32_t* out = source[slot];
        const uint8_t* src = frame + static_cast<std::size_t>(sy) * kFrameWidth;
        for (int x = 0; x < kFrameWidth; ++x) out[x] = palette[src[x] & 15];
        const int ay = sy - pointerY;
        if (pointerShown && ay >= 0 && ay < kArrowHeight) {
            for (int ax = 0; ax < kArrowWidth && pointerX + ax < kFrameWidth; ++ax) {
                if (pointerX + ax < 0) continue;
                const char a = arrowPixel(ax, ay);
                if (a == 'X') out[pointerX + ax] = black;
                if (a == '.') out[pointerX + ax] = white;
            }
        }
        sourceRow[slot] = sy;
        return source[slot];
    };
    int runStart = -1;
    for (int y = 0; y < box_.h; ++y) {
        const Tap& ty = rows_[static_cast<std::size_t>(y)];
        // A row mixed from two frame rows is out of date when either has changed.
        if (!dirty[static_cast<std::size_t>(ty.first)] &&
            !dirty[static_cast<std::size_t>(ty.second)]) {
            if (runStart >= 0 && !full) runs.push_back({box_.y + runStart, box_.y + y});
            runStart = -1;
            continue;
        }
        if (runStart < 0) runStart = y;
        auto* row =
            reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(box_.y + y) * pitch) +
            box_.x;
        // Inside a run the row above was painted by this very call, so it can be copied.
        if (y > 0 && runStart < y) {
            // The row above, just painted, shows the same picture row: copy it.
            const Tap& above = rows_[static_cast<std::size_t>(y - 1)];
            if (ty.weight == 0 && above.weight == 0 && above.first == ty.first) {
                std::memcpy(row, reinterpret_cast<const uint8_t*>(row) - pitch,
                            static_cast<std::size_t>(box_.w) * 4);
                continue;
            }
        }
        const uint32_t* upper = colours(0, ty.first);
        const uint32_t* lower = ty.weight != 0 ? colours(1, ty.second) : upper;
        for (int x = 0; x < box_.w; ++x) {
            const Tap& tx = columns_[static_cast<std::size_t>(x)];
            // Mixed across first, then down with the result from the lower frame row.
            uint32_t c = mix(upper[tx.first], upper[tx.second], tx.weight);
            if (ty.weight != 0)
                c = mix(c, mix(lower[tx.first], lower[tx.second], tx.weight), ty.weight);
            row[x] = c;
        }
    }
    if (runStart >= 0 && !full) runs.push_back({box_.y + runStart, box_.y + box_.h});
    // shown_ keeps the frame without the arrow; rows that were not dirty already match it.
    if (full)
        shown_.assign(frame, frame + kFrameWidth * kFrameHeight);
    else
        for (int y = 0; y < kFrameHeight; ++y)
            if (dirty[static_cast<std::size_t>(y)])
                std::memcpy(shown_.data() + static_cast<std::size_t>(y) * kFrameWidth,
                            frame + static_cast<std::size_t>(y) * kFrameWidth, kFrameWidth);
    full_ = false;
    pointerDrawn_ = pointerShown;
    drawnX_ = pointerX;
    drawnY_ = pointerY;
    return runs;
}

std::string printFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "hanvelo-%04d.png", number);
    return name;
}

// Only the first line with the key counts. With home /home/u, "$HOME/Pictures/" becomes
// /home/u/Pictures; a lone "/" keeps its slash.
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

// Takes a number by creating an empty file under its name: with 1 and 2 present, a start at 1
// returns 3. path is set on success alone.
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
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// marginSamples_ is computed from rate_, so rate_ must be declared before it in the class. The
// amplitude's limit lets both signs fit a 16-bit sample.
ToneRenderer::ToneRenderer(int sampleRate, int amplitude, int marginMs)
    : rate_(std::max(sampleRate, 1)),
      amplitude_(std::clamp(amplitude, 0, 32767)),
      marginSamples_(static_cast<uint64_t>(std::max(marginMs, 0)) * rate_ / 1000) {}

// Converts a caller's time to a sample number; the caller must hold mutex_. The anchor pairs one
// time with one sample and the rest is counted from there: at 48000 samples a second with a margin
// of 50 ms, the first time falls on sample 2400, and one 10 ms later on 2400 + 480 = 2880.
uint64_t ToneRenderer::sampleFor(uint64_t timeUs) {
    const uint64_t second = static_cast<uint64_t>(rate_);
    bool anchor = !anchored_ || timeUs < anchorUs_;
    uint64_t target = 0;
    if (!anchor) {
        target = anchorSample_ + (timeUs - anchorUs_) * second / 1000000;
        // Silence has to have lasted a full second after both the last change and the overlay.
        // Testing rendered_ against overlayEnd_ first keeps the unsigned subtraction from
        // wrapping.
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
        // Queued samples belong to the old time line, so they are dropped, and the newest
        // frequency among them applies at once.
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
    if (queue_.size() >= kMaxQueued) {
        // The oldest change is applied early instead of being lost, so the tone stays in step with
        // the queue.
        hz_ = queue_.front().hz;
        queue_.pop_front();
    }
    queue_.push_back({sample, std::max(hz, 0)});
}

// A single tone that hides the scheduled ones while it lasts; a new call replaces it. 200 ms at
// 48000 are 9600 samples.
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
        // Changes due on the same sample are all taken, and the last one counts. The queue moves
        // on beneath an overlay too, so the right tone is there when it ends.
        while (!queue_.empty() && queue_.front().sample <= s) {
            hz_ = queue_.front().hz;
            lastChangeSample_ = queue_.front().sample;
            queue_.pop_front();
        }
        int hz = (s >= overlayStart_ && s < overlayEnd_) ? overlayHz_ : hz_;
        // A square wave above half the sample rate cannot be represented, so the frequency stops
        // there.
        hz = std::min(hz, nyquist);
        if (hz <= 0) {
            out[i] = 0;
            // After silence a tone starts at the beginning of its period.
            phase_ = 0.0;
            continue;
        }
        out[i] = static_cast<int16_t>(phase_ < 0.5 ? amplitude_ : -amplitude_);
        // phase_ is the position within one period, from 0 up to 1. It carries on across calls and
        // frequency changes, so neither restarts the wave; 1000 Hz at 48000 advances it by 1 / 48
        // a sample.
        phase_ += static_cast<double>(hz) / rate_;
        if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    }
    // Counts all samples handed out so far, the clock against which sampleFor places new changes.
    rendered_ += count;
}

}  // namespace sdl_detail
