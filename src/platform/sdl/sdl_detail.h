// The parts of the SDL window host that are plain arithmetic or file naming, kept apart from
// the window so that they can be tested without a display: key translation into the DOS key
// stream, pointer motion in mickeys, the numbered screen-print files and the speaker's
// square-wave renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdl_detail {

// --- Keys -----------------------------------------------------------------------------------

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

// --- Pointer motion -------------------------------------------------------------------------

// One axis of the pointer in relative mode: a motion of delta mickeys moves it by
// delta * 8 / ratio pixels (ratio = mickeys per 8 pixels). The remainder carries over to the
// next motion, so slow hand movements add up; the position stays within 0 ... maxPosition
// (motion past the edge is dropped with its fraction).
struct MickeyAxis {
    int position = 0;
    int carry = 0;  // remainder of delta * 8, in units of 1 / ratio pixel
    void move(int delta, int ratio, int maxPosition);
    // The position with its fraction, in pixels.
    double exact(int ratio) const;
};

// --- Picture ----------------------------------------------------------------------------

// How the 640 x 480 picture is scaled to the window. Whole: by the largest whole factor that
// fits, so every picture pixel becomes the same square of window pixels (a window smaller than
// the picture gets the largest picture that fits, its pixels unevenly sized). Fill: as large as
// fits, sharp: a window pixel shows the one picture pixel it lies in, and where two picture
// pixels meet inside it, both, mixed by how much of it each covers. So every line keeps its
// width to a fraction of a window pixel, with no blur beyond that one pixel.
enum class Scaling { Whole, Fill };

// Where the picture lies in a window of the given size: its shape kept, centred, black bars
// around it.
struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;
};
Letterbox letterbox(int windowWidth, int windowHeight, Scaling scaling = Scaling::Whole);

// Which picture pixels a window pixel shows along one axis: first, or first mixed with second
// by weight / 256.
struct Tap {
    int first = 0, second = 0;
    int weight = 0;
};
// The taps of the size window pixels across which sourceSize picture pixels are scaled.
std::vector<Tap> scaleTaps(int sourceSize, int size, Scaling scaling);

// A window coordinate as a screen coordinate (clamped to 0 ... screenSize - 1), and the
// window coordinate of the middle of a screen pixel; boxPos and boxSize from the Letterbox.
int windowToScreen(int windowPos, int boxPos, int boxSize, int screenSize);
// The same with the fraction kept: a window position (x + 0.5 for the middle of window pixel
// x) in screen pixels, within 0 ... screenSize (exclusive), for a pointer that a scaled window
// or a touch screen places between pixels.
double windowToLogical(double windowPos, int boxPos, int boxSize, int screenSize);
int screenToWindow(int screenPos, int boxPos, int boxSize, int screenSize);

// The arrow pointer: kArrowWidth x kArrowHeight, hot spot at the top left; 'X' black outline,
// '.' white, anything else transparent.
constexpr int kArrowWidth = 12;
constexpr int kArrowHeight = 19;
char arrowPixel(int x, int y);

// Paints the frame buffer (one palette index a pixel, 640 x 480) scaled into a 32-bit window
// picture, with the pointer drawn over it when shown. It remembers what
// it painted, so a repaint touches only the rows whose pixels changed and those the pointer
// left or entered.
class FramePainter {
  public:
    // Scaling::Fill instead of Scaling::Whole; takes effect with the next resize.
    void setFill(bool fill) { fill_ = fill; }
    // A new window picture size; the next paint repaints everything, bars included.
    void resize(int windowWidth, int windowHeight);
    void repaintAll() { full_ = true; }
    const Letterbox& box() const { return box_; }

    // Paints into pixels (pitch bytes a row, 4 bytes a pixel); palette holds the 16 colours
    // as pixel values, black and white those of the pointer. Returns the window rows painted,
    // as runs [first, end).
    std::vector<std::pair<int, int>> paint(const uint8_t* frame, const uint32_t palette[16],
                                           uint32_t black, uint32_t white, bool pointerShown,
                                           int pointerX, int pointerY, uint8_t* pixels, int pitch);

  private:
    int width_ = 0, height_ = 0;
    Letterbox box_;
    bool fill_ = false;
    std::vector<Tap> columns_;    // picture column -> frame columns
    std::vector<Tap> rows_;       // picture row -> frame rows
    std::vector<uint8_t> shown_;  // the frame as last painted
    bool full_ = true;
    bool pointerDrawn_ = false;
    int drawnX_ = 0, drawnY_ = 0;
};

// --- Screen print ---------------------------------------------------------------------------

// "hanvelo-0001.png" for number 1.
std::string printFileName(int number);

// The pictures folder named in the contents of an XDG user-dirs.dirs file
// (XDG_PICTURES_DIR="$HOME/Pictures"), with $HOME replaced by home; empty when the file does
// not name one.
std::string picturesDirFromUserDirs(std::string_view userDirsFile, std::string_view home);

// Creates a new, empty print file in folder under the first free number from firstNumber on,
// never touching an existing file. Returns the number used (its path in path), or -1 when no
// file could be created.
int createPrintFile(const std::string& folder, int firstNumber, std::string& path);

// --- Speaker --------------------------------------------------------------------------------

// Renders the speaker as a square wave. Tone changes arrive with their program-clock time and
// take effect at the matching sample: the first change after a pause is placed a fixed margin
// ahead of what has been rendered, every later change at the same distance in time as on the
// program clock. Note and gap lengths therefore come out exact to the sample, whatever the
// audio buffer size. schedule() and render() may run on different threads.
class ToneRenderer {
  public:
    ToneRenderer(int sampleRate, int amplitude, int marginMs);

    // The tone becomes hz (0 = silent) at program time timeUs.
    void schedule(uint64_t timeUs, int hz);
    // A tone of the host's own (the screen-print warning) that sounds over the program's tone
    // for durationMs from program time timeUs; the program's tone resumes after it.
    void overlay(uint64_t timeUs, int durationMs, int hz);
    // Fills out with the next count samples.
    void render(int16_t* out, std::size_t count);

    int sampleRate() const { return rate_; }

  private:
    struct Change {
        uint64_t sample;
        int hz;
    };
    uint64_t sampleFor(uint64_t timeUs);  // with mutex_ held

    mutable std::mutex mutex_;
    const int rate_;
    const int amplitude_;
    const uint64_t marginSamples_;
    bool anchored_ = false;
    uint64_t anchorUs_ = 0;
    uint64_t anchorSample_ = 0;
    uint64_t rendered_ = 0;
    uint64_t lastChangeSample_ = 0;
    std::deque<Change> queue_;
    int hz_ = 0;
    uint64_t overlayStart_ = 0, overlayEnd_ = 0;
    int overlayHz_ = 0;
    double phase_ = 0.0;  // 0 ... 1 within the current period
};

}  // namespace sdl_detail
