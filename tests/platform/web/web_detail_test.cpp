// The browser host's pure parts: key events into the DOS key stream, pointer events into the
// mouse driver's buttons and position, tone changes on the audio clock, changed picture rows.
#include "platform/web/web_detail.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/host/host.h"
#include "platform/host/press_latch.h"

using namespace web_detail;

namespace {
std::string ext(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}
}  // namespace

TEST(WebKeys, KeyValuesBecomeTheDosKeyStream) {
    struct Case {
        const char* key;
        unsigned mods;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"Enter", 0, "\r"},
        {"Escape", 0, "\x1b"},
        {"Backspace", 0, "\b"},
        {"F1", 0, ext(59)},
        {"F2", 0, ext(60)},
        {"1", 0, "1"},
        {"A", kShift, "A"},
        {" ", 0, " "},
        {"ä", 0, "\x84"},
        {"Ö", kShift, "\x99"},
        {"ü", 0, "\x81"},
        {"ß", 0, "\xe1"},
        {"@", kCtrl | kAlt, "@"},  // AltGr on some systems reports Ctrl and Alt
        // Nothing for the program: the browser's keys (focus, reload, find, address bar) ...
        {"Tab", 0, ""},
        {"Tab", kShift, ""},
        {"F3", 0, ""},
        {"F5", 0, ""},
        {"F6", 0, ""},
        {"F10", 0, ""},
        {"ArrowUp", 0, ""},
        {"Home", 0, ""},
        {"Delete", 0, ""},
        // ... and keys without a code for it:
        {"€", 0, ""},  // not in code page 437
        {"中", 0, ""},
        {"F11", 0, ""},
        {"F12", 0, ""},
        {"Shift", kShift, ""},
        {"Dead", 0, ""},
        {"Unidentified", 0, ""},
        {"r", kCtrl, ""},  // browser shortcuts stay the browser's
        {"ArrowLeft", kAlt, ""},
        {"Tab", kCtrl, ""},
        {"c", kMeta, ""},
        {"p", kCtrl, ""},  // the screen print, handled by the page
        {"PrintScreen", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dosKeyBytes(c.key, c.mods), c.bytes) << c.key << " mods " << c.mods;
        // The page keeps exactly the keys that reach the program or the print.
        const bool print = hostKey(c.key, c.mods) == HostKey::PrintScreen;
        EXPECT_EQ(pageKeepsKey(c.key, c.mods), !c.bytes.empty() || print) << c.key;
    }
}

TEST(WebKeys, PrintScreenAndCtrlPPrint) {
    EXPECT_EQ(hostKey("PrintScreen", 0), HostKey::PrintScreen);
    EXPECT_EQ(hostKey("p", kCtrl), HostKey::PrintScreen);
    EXPECT_EQ(hostKey("P", kCtrl | kShift), HostKey::PrintScreen);
    EXPECT_EQ(hostKey("p", 0), HostKey::None);
    EXPECT_EQ(hostKey("p", kCtrl | kAlt), HostKey::None);  // AltGr+P types
}

// The buttons the program reads once the press latch has shown it what waits (a release
// sample, a tap): the live state.
int settled(PointerInput& in) {
    int buttons = in.queryButtons();
    for (int i = 0; i < PressLatch::kHoldQueries; ++i) buttons = in.queryButtons();
    return buttons;
}

TEST(WebPointer, MouseButtonsAndShortClicks) {
    PointerInput in;
    in.move(1, PointerKind::Mouse, 100.7, 50.2);
    EXPECT_DOUBLE_EQ(in.x(), 100.7);
    EXPECT_DOUBLE_EQ(in.y(), 50.2);
    EXPECT_EQ(in.queryButtons(), 0);

    in.down(1, PointerKind::Mouse, 2, 100, 50);
    EXPECT_EQ(in.queryButtons(), kMouseRight);
    EXPECT_EQ(in.queryButtons(), kMouseRight);  // held
    in.up(1, PointerKind::Mouse, 2, 100, 50);
    EXPECT_EQ(settled(in), 0);

    // A click between two queries shows as a press, then its release.
    in.down(1, PointerKind::Mouse, 0, 10, 10);
    in.up(1, PointerKind::Mouse, 0, 10, 10);
    EXPECT_EQ(in.queryButtons(), kMouseLeft);
    EXPECT_EQ(settled(in), 0);

    in.down(1, PointerKind::Mouse, 1, 10, 10);
    EXPECT_EQ(in.queryButtons(), 4);  // middle
}

TEST(WebPointer, ATrembleStaysOutOfThePositionPressAndReleaseAreExact) {
    PointerInput in;
    in.down(1, PointerKind::Pen, 0, 100.2, 100.6);
    EXPECT_DOUBLE_EQ(in.x(), 100.2);
    EXPECT_DOUBLE_EQ(in.y(), 100.6);
    in.takeChanged();
    // Back and forth by less than the conditioning's radius: the program sees no move.
    for (double dx : {0.8, -0.6, 1.0, -0.9, 0.4}) in.move(1, PointerKind::Pen, 100.2 + dx, 100.6);
    EXPECT_DOUBLE_EQ(in.x(), 100.2);
    EXPECT_FALSE(in.takeChanged());
    // A real movement arrives.
    in.move(1, PointerKind::Pen, 110, 100.6);
    EXPECT_DOUBLE_EQ(in.x(), 110);
    EXPECT_TRUE(in.takeChanged());
    // The release is where the pen left the screen, however close.
    in.up(1, PointerKind::Pen, 0, 110.9, 101.1);
    EXPECT_DOUBLE_EQ(in.x(), 110.9);
    EXPECT_DOUBLE_EQ(in.y(), 101.1);
    // The program moves the pointer; small moves near it then stay out as well.
    settled(in);
    in.moveTo(30, 50);
    in.move(1, PointerKind::Mouse, 30.9, 50.9);
    EXPECT_DOUBLE_EQ(in.x(), 30);
}

TEST(WebPointer, PositionsStayOnTheScreen) {
    PointerInput in;
    in.move(1, PointerKind::Mouse, -20, 900);
    EXPECT_EQ(in.x(), 0);
    EXPECT_EQ(in.y(), kScreenHeight - 1);
    in.move(1, PointerKind::Mouse, 5000, -1);
    EXPECT_EQ(in.x(), kScreenWidth - 1);
    EXPECT_EQ(in.y(), 0);
}

TEST(WebPointer, PenAndTouchContactIsTheLeftButton) {
    for (PointerKind kind : {PointerKind::Pen, PointerKind::Touch}) {
        PointerInput in;
        in.down(7, kind, 0, 200, 100);
        EXPECT_EQ(in.queryButtons(), kMouseLeft);
        in.move(7, kind, 220, 130);
        EXPECT_EQ(in.x(), 220);
        EXPECT_EQ(in.queryButtons(), kMouseLeft);
        in.up(7, kind, 0, 225, 131);
        // The release position is handed on, read with the contact still held first.
        EXPECT_EQ(in.queryButtons(), kMouseLeft);
        EXPECT_EQ(in.x(), 225);
        EXPECT_EQ(settled(in), 0);
        // A tap between two queries is one press, then its release.
        in.down(7, kind, -1, 50, 50);
        in.up(7, kind, -1, 50, 50);
        EXPECT_EQ(in.queryButtons(), kMouseLeft);
        EXPECT_EQ(settled(in), 0);
    }
}

TEST(WebPointer, OnePointerDrawsAtATime) {
    PointerInput in;
    in.down(1, PointerKind::Touch, 0, 100, 100);
    in.down(2, PointerKind::Touch, 0, 400, 400);  // a second finger
    in.move(2, PointerKind::Touch, 410, 410);
    in.move(3, PointerKind::Mouse, 600, 20);  // the mouse, meanwhile
    EXPECT_EQ(in.x(), 100);
    EXPECT_EQ(in.y(), 100);
    in.up(2, PointerKind::Touch, 0, 410, 410);
    EXPECT_EQ(in.queryButtons(), kMouseLeft);  // the first finger still draws
    in.up(1, PointerKind::Touch, 0, 120, 100);
    EXPECT_EQ(settled(in), 0);
    // Then the mouse again, and a pen after it.
    in.move(3, PointerKind::Mouse, 600, 20);
    EXPECT_EQ(in.x(), 600);
    in.down(9, PointerKind::Pen, 0, 30, 40);
    EXPECT_EQ(in.x(), 30);
    EXPECT_EQ(in.queryButtons(), kMouseLeft);
}

TEST(WebPointer, AFingerMovesOnlyWhileItTouchesAPenAlsoWhileItHovers) {
    PointerInput in;
    in.move(4, PointerKind::Touch, 300, 300);
    EXPECT_EQ(in.x(), 320);
    in.move(5, PointerKind::Pen, 300, 300);
    EXPECT_EQ(in.x(), 300);
}

TEST(WebPointer, CancelAndLostFocusLetGo) {
    PointerInput in;
    in.down(1, PointerKind::Touch, 0, 100, 100);
    EXPECT_EQ(in.queryButtons(), kMouseLeft);
    in.cancel(1);
    EXPECT_EQ(settled(in), 0);
    in.down(2, PointerKind::Touch, 0, 100, 100);  // a new finger may draw at once
    EXPECT_EQ(in.queryButtons(), kMouseLeft);

    in.down(3, PointerKind::Mouse, 0, 1, 1);  // ignored: finger 2 draws
    in.releaseAll();
    EXPECT_EQ(in.queryButtons(), 0);
    in.down(3, PointerKind::Mouse, 2, 1, 1);
    EXPECT_EQ(in.queryButtons(), kMouseRight);
}

TEST(WebTones, ChangesKeepTheirProgramDistancesOnTheAudioClock) {
    ToneSchedule s(0.03);
    // The first change goes a margin ahead of the audio clock.
    EXPECT_DOUBLE_EQ(s.place(5'000'000, 2.0, 523), 2.03);
    // The page got round to the next ones late (the audio clock moved on): the distances hold.
    EXPECT_NEAR(s.place(5'040'000, 2.02, 880), 2.07, 1e-9);
    EXPECT_NEAR(s.place(5'080'000, 2.06, 1024), 2.11, 1e-9);
    EXPECT_NEAR(s.place(5'120'000, 2.10, 0), 2.15, 1e-9);
}

TEST(WebTones, ANewTimeLineWhenAChangeWouldBePastTooFarAheadOrAfterSilence) {
    {
        ToneSchedule s(0.03);
        s.place(1'000'000, 1.0, 440);  // at 1.03
        // The page stalled: the next change's place has passed already.
        EXPECT_DOUBLE_EQ(s.place(1'010'000, 1.5, 0), 1.53);
    }
    {
        ToneSchedule s(0.03);
        s.place(1'000'000, 1.0, 440);
        // Two seconds of program time later while the audio clock stood still (suspended).
        EXPECT_DOUBLE_EQ(s.place(3'000'000, 1.0, 0), 1.03);
    }
    {
        ToneSchedule s(0.03);
        s.place(1'000'000, 1.0, 0);  // silent at 1.03
        // After more than a second of silence the next note starts a margin ahead of now,
        // even though the program clock's distance (to 2.53) would still fit.
        EXPECT_DOUBLE_EQ(s.place(2'500'000, 2.2, 440), 2.23);
    }
    {
        ToneSchedule s(0.03);
        s.place(1'000'000, 1.0, 440);
        // A program clock that went backwards.
        EXPECT_DOUBLE_EQ(s.place(500'000, 1.2, 0), 1.23);
    }
}

TEST(WebPicture, OnlyChangedRowsArePainted) {
    std::vector<uint8_t> frame(static_cast<size_t>(kScreenWidth) * kScreenHeight, WHITE);
    RowPainter painter;
    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(painter.paint(frame.data()), (Runs{{0, kScreenHeight}}));
    EXPECT_EQ(painter.paint(frame.data()), Runs{});

    frame[10 * kScreenWidth + 5] = RED;
    frame[11 * kScreenWidth + 639] = BLUE;
    frame[479 * kScreenWidth] = BLACK;
    EXPECT_EQ(painter.paint(frame.data()), (Runs{{10, 12}, {479, 480}}));
    const uint8_t* px = painter.pixels() + (10 * kScreenWidth + 5) * 4;
    EXPECT_EQ(px[0], kPalette[RED].r);
    EXPECT_EQ(px[1], kPalette[RED].g);
    EXPECT_EQ(px[2], kPalette[RED].b);
    EXPECT_EQ(px[3], 255);
    const uint8_t* white = painter.pixels() + (10 * kScreenWidth + 6) * 4;
    EXPECT_EQ(white[0], 255);

    painter.repaintAll();
    EXPECT_EQ(painter.paint(frame.data()), (Runs{{0, kScreenHeight}}));
}
