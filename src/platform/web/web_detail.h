// The parts of the browser host that are plain arithmetic and bookkeeping, kept apart from the
// page so that they can be tested natively: key events into the DOS key stream, pointer events
// (mouse, pen, touch) into the mouse driver's buttons and position, the speaker's tone changes
// placed on the audio clock, and the picture rows that changed since the last present.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/pointer_filter.h"
#include "platform/host/press_latch.h"

namespace web_detail {

// --- Keys -----------------------------------------------------------------------------------

// Modifier bits of a key event.
constexpr unsigned kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8;

// The DOS key-stream bytes for a key event, from its KeyboardEvent.key value (the character
// typed, or the key's name), for the keys the program reads: Enter 13, Esc 27, Backspace 8,
// F1 and F2 as 0 followed by the PC scan code, a typed character as its code page 437 byte
// (the keypad's digits with Num Lock on, through key already). Empty for every other key (Tab,
// F3 and beyond, the cursor keys: the browser's), for characters code page 437 lacks, and for
// Ctrl or Meta shortcuts (Ctrl with Alt is AltGr and types).
std::string dosKeyBytes(std::string_view key, unsigned modifiers);

// Keys the page handles itself: they never reach the program.
enum class HostKey { None, PrintScreen };
HostKey hostKey(std::string_view key, unsigned modifiers);

// True when the page keeps the key from the browser (no default action: F1 help, Esc, Enter,
// Tab's focus move, Ctrl+P's print dialogue): every key that reaches the program or the host.
bool pageKeepsKey(std::string_view key, unsigned modifiers);

// --- Pointer --------------------------------------------------------------------------------

enum class PointerKind { Mouse, Pen, Touch };

// Pointer Events into the DOS mouse model: an absolute position in screen pixels, the buttons
// held and the presses since the last query. A pen or finger in contact is the left button. One
// pointer draws at a time: while a contact is down, every other pointer (a second finger, the
// mouse) is ignored until it ends. The positions pass the pointer conditioning the window host
// uses as well (exact at press and release).
class PointerInput {
  public:
    PointerInput() { filter_.place({320, 240}); }
    // Position in screen pixels, clamped to the screen. button: the mouse button of a down/up
    // event (0 left, 1 middle, 2 right; ignored for pen and touch).
    void down(int id, PointerKind kind, int button, double x, double y);
    void move(int id, PointerKind kind, double x, double y);
    void up(int id, PointerKind kind, int button, double x, double y);
    // The program moved the pointer: it is there, unfiltered.
    void moveTo(double x, double y);
    // The browser took the pointer away (a gesture, the page hidden): its contact ends.
    void cancel(int id);
    // Everything lets go (the page lost focus): no button stays held.
    void releaseAll();

    // Mouse-driver function 3's buttons, through the press latch the other hosts use (a tap
    // between two queries is seen, and a stroke's last raw position with the button held
    // before its release).
    int queryButtons() { return latch_.query(); }
    // True while a button change waits for the program's queries.
    bool buttonsUnread() const { return latch_.waiting(); }
    // The position the program reads (with the buttons of the last query).
    double x() const { return latch_.position().x; }
    double y() const { return latch_.position().y; }
    // True when the last event moved the position or changed a button.
    bool takeChanged();

  private:
    bool accepts(int id) const;
    enum class Step { Move, Press, Release };
    void place(double x, double y, Step step);

    pointer_filter::PointerFilter filter_;
    PressLatch latch_{{320, 240}};
    int held_ = 0;
    int contactId_ = -1;  // the pen or finger drawing now, or -1
    bool changed_ = false;
};

// --- Speaker --------------------------------------------------------------------------------

// Places the program's tone changes on the audio clock. The first change after a pause is put a
// fixed margin ahead of the audio clock; every later change lies as far from the previous one
// as on the program clock, so note and gap lengths keep their notation however late the page
// gets to schedule them. A change that would lie in the past, more than a second ahead, or
// after a second of silence starts a new time line.
class ToneSchedule {
  public:
    explicit ToneSchedule(double marginSeconds) : margin_(marginSeconds) {}
    // The audio-clock time (seconds) for a tone change at program time programUs, when the
    // audio clock reads audioNow; hz is the new tone (0 silent).
    double place(uint64_t programUs, double audioNow, int hz);

  private:
    double margin_;
    bool anchored_ = false;
    uint64_t anchorUs_ = 0;
    double anchorAudio_ = 0;
    double lastChange_ = 0;
    int hz_ = 0;
};

// --- Picture --------------------------------------------------------------------------------

// Converts the frame buffer (640 x 480 palette indices) into canvas pixels (RGBA, 4 bytes a
// pixel) and remembers what it converted, so that a present sends only the rows that changed.
class RowPainter {
  public:
    RowPainter();
    // Converts the changed rows; returns them as runs [first, end). The first paint, and the
    // first after repaintAll(), returns every row.
    std::vector<std::pair<int, int>> paint(const uint8_t* frame);
    void repaintAll() { full_ = true; }
    const uint8_t* pixels() const { return rgba_.data(); }

  private:
    std::vector<uint8_t> shown_;
    std::vector<uint8_t> rgba_;
    bool full_ = true;
};

}  // namespace web_detail
