// The real window host on SDL's display-less video driver: music strings keep their timing
// through the host's polling, however many bytes that wait nothing stand between two notes; a
// finger's touches, put on SDL's event queue, reach the program as presses of the left button
// where it touches, and a stroke's trace ends in the cell where the finger let go.
#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drawing/canvas.h"
#include "evaluation/capture.h"
#include "input/mouse.h"
#include "music/music.h"
#include "platform/graphics/graphics.h"
#include "platform/host/host.h"
#include "platform/host/press_latch.h"

namespace {

// The tone changes the host handed to its speaker, with their program times: the host's own
// schedule of the sound. (What the audio device makes of a schedule, to the sample, is the tone
// renderer's test.)
class ToneSchedule : public SdlProbe {
  public:
    void presented(uint64_t, uint32_t) override {}
    void toned(uint64_t timeUs, int hz) override { changes_.emplace_back(timeUs, hz); }

    // Lengths in ms of the stretches of sound and silence, from the first tone on.
    std::vector<double> stretches() const {
        std::vector<double> out;
        std::size_t first = 0;
        while (first < changes_.size() && changes_[first].second == 0) ++first;
        for (std::size_t k = first; k + 1 < changes_.size(); ++k) {
            out.push_back(static_cast<double>(changes_[k + 1].first - changes_[k].first) / 1000.0);
        }
        return out;
    }

  private:
    std::vector<std::pair<uint64_t, int>> changes_;
};

// Plays text through a real SdlHost and returns the stretches of its schedule.
std::vector<double> scheduled(const std::string& text) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ToneSchedule schedule;
    SdlHost sdl;
    sdl.setProbe(&schedule);
    setHost(&sdl);
    std::string reason;
    EXPECT_TRUE(sdl.openDisplay(reason)) << reason;
    sdl.waitMs(50);
    playMusic(text.c_str());
    sdl.closeDisplay();
    setHost(nullptr);
    return schedule.stretches();
}

TEST(SdlHostMusic, BytesThatWaitNothingDoNotStretchANote) {
    // "a" (440 Hz, 500 ms), the 5 ms gap, "b" (500 ms): with no blank, 21 blanks and 200
    // blanks between them. Each blank is a key test of the host; none of them may sleep, or the
    // gap grows by the sleep (5 ms at least, every time). The host's schedule is exact to the
    // microsecond while its waits chain; only a machine so loaded that the program stalls for
    // more than 2 ms right after a wait can break the chain, so a stretched run is tried again,
    // up to five times.
    for (const int blanks : {0, 21, 200}) {
        std::string text = "a";
        text.append(static_cast<std::size_t>(blanks), ' ');
        text += 'b';
        std::vector<double> s;
        auto exact = [&s] {
            return s.size() >= 3 && std::abs(s[0] - 500.0) <= 0.01 &&
                   std::abs(s[1] - 5.0) <= 0.01 && std::abs(s[2] - 500.0) <= 0.01;
        };
        for (int attempt = 0; attempt < 5 && !exact(); ++attempt) s = scheduled(text);
        ASSERT_GE(s.size(), 3u) << blanks << " blanks";
        EXPECT_NEAR(s[0], 500.0, 1.0) << blanks << " blanks";
        EXPECT_NEAR(s[1], 5.0, 1.0) << blanks << " blanks";
        EXPECT_NEAR(s[2], 500.0, 1.0) << blanks << " blanks";
    }
}

TEST(SdlHostTouch, TouchesReachTheProgramAsTheLeftButton) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlHost sdl;
    setHost(&sdl);
    std::string reason;
    ASSERT_TRUE(sdl.openDisplay(reason)) << reason;
    int buttons = 0, x = 0, y = 0;
    sdl.mouseReset(buttons);
    using Touch = SdlProbe::Touch;
    struct Step {
        Touch phase;
        float x, y;
        int buttons, seenX, seenY;
    };
    // The window shows the picture at its own size: a fraction of the window is a fraction of
    // 640 x 480.
    const Step steps[] = {
        {Touch::Down, 0.25f, 0.5f, kMouseLeft, 160, 240},
        {Touch::Move, 0.2515f, 0.5f, kMouseLeft, 160, 240},  // a wobble of a pixel: held back
        {Touch::Move, 0.5f, 0.25f, kMouseLeft, 320, 120},
        // The lift, exactly where it was, read with the button still held before it goes up.
        {Touch::Up, 0.5016f, 0.25f, kMouseLeft, 321, 120},
    };
    for (const Step& s : steps) {
        SdlProbe::touch(s.phase, s.x, s.y);
        sdl.mouseQuery(buttons, x, y);
        EXPECT_EQ(buttons, s.buttons) << s.x << ", " << s.y;
        EXPECT_EQ(x, s.seenX) << s.x << ", " << s.y;
        EXPECT_EQ(y, s.seenY) << s.x << ", " << s.y;
    }
    for (int i = 0; i < PressLatch::kHoldQueries && buttons != 0; ++i)
        sdl.mouseQuery(buttons, x, y);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 321);
    sdl.closeDisplay();
    setHost(nullptr);
}

TEST(SdlHostTouch, AStrokeTraceEndsInTheCellWhereTheFingerLetGo) {
    // A finger's stroke as the touch screen reported it (logical pixels of a window at the
    // picture's own size): along to the right, then a last small slide down that the pointer
    // conditioning holds back as a wobble. The program's capture loop runs after every report,
    // as in the exercises, and on after the lift while it reads the button held.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlHost sdl;
    setHost(&sdl);
    resetMouseServices();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    int buttons = 0;
    sdl.mouseReset(buttons);
    CharacterCanvas canvas;
    canvas.moveTo(100, 80);
    canvas.setStrokeCount(1);
    canvas.show();
    mouseShow();
    using Touch = SdlProbe::Touch;
    auto report = [](Touch phase, double x, double y) {
        SdlProbe::touch(phase, static_cast<float>(x / kScreenWidth),
                        static_cast<float>(y / kScreenHeight));
    };
    auto captureWhileHeld = [&] {
        while (mouseAnyDown()) captureTracePoint(canvas);
    };
    const double recorded[][2] = {{150.2, 150.4}, {151.3, 150.4}, {152.6, 150.5}, {154.1, 150.4},
                                  {156.0, 150.6}, {158.2, 150.5}, {160.3, 150.7}, {162.1, 150.6},
                                  {163.4, 150.8}, {164.2, 151.3}, {164.6, 152.2}};
    report(Touch::Down, recorded[0][0], recorded[0][1]);
    captureTracePoint(canvas);
    for (std::size_t i = 1; i < std::size(recorded); ++i) {
        report(Touch::Move, recorded[i][0], recorded[i][1]);
        captureTracePoint(canvas);
    }
    int16_t x = 0, y = 0;
    mouseGetPosition(x, y);
    EXPECT_EQ((y - 80) / 2, 35);  // the last slide is held back: a cell short of the lift
    report(Touch::Up, recorded[10][0], recorded[10][1]);
    captureWhileHeld();
    const Trace& trace = canvas.trace();
    ASSERT_GT(trace.size(), 1);
    const TraceCell last = trace.point(trace.size() - 1);
    EXPECT_EQ(last, (TraceCell{(164 - 100) / 2, (152 - 80) / 2}));
    mouseHide();
    closegraph();
    setHost(nullptr);
}

}  // namespace
