// The real window host on SDL's display-less video driver, with its sound recorded by SDL's
// disk audio driver: music strings keep their timing through the host's polling, however many
// bytes that wait nothing stand between two notes; a finger's touches, put on SDL's event queue,
// reach the program as presses of the left button where it touches.
#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/music.h"
#include "platform/host/host.h"
#include "platform/host/press_latch.h"

namespace {

constexpr double kSampleRate = 48000.0;

// Lengths in ms of the stretches of sound and silence in a recording (16-bit mono), from the
// first sound on.
std::vector<double> stretches(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<double> out;
    bool on = false;
    long length = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const bool sound = (bytes[i] | bytes[i + 1]) != 0;
        if (out.empty() && length == 0 && !sound) continue;
        if (sound != on && length > 0) {
            out.push_back(length * 1000.0 / kSampleRate);
            length = 0;
        }
        on = sound;
        ++length;
    }
    return out;
}

// Plays text through a real SdlHost and returns the stretches of its sound.
std::vector<double> played(const std::string& text) {
    char dir[] = "/tmp/hanvelo-sdlhost-XXXXXX";
    EXPECT_NE(::mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/sound.raw";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        SdlHost sdl;
        setHost(&sdl);
        std::string reason;
        EXPECT_TRUE(sdl.openDisplay(reason)) << reason;
        sdl.waitMs(50);
        playMusic(text.c_str());
        sdl.waitMs(100);  // the device renders the end
        sdl.closeDisplay();
        setHost(nullptr);
    }
    std::vector<double> result = stretches(file);
    std::remove(file.c_str());
    ::rmdir(dir);
    return result;
}

TEST(SdlHostMusic, BytesThatWaitNothingDoNotStretchANote) {
    // "a" (440 Hz, 500 ms), the 5 ms gap, "b" (500 ms): with no blank, 21 blanks and 200
    // blanks between them. Each blank is a key test of the host; none of them may sleep. The
    // stretch they caused came every time; a run the machine's load delayed is tried once more.
    for (const int blanks : {0, 21, 200}) {
        std::string text = "a";
        text.append(static_cast<std::size_t>(blanks), ' ');
        text += 'b';
        std::vector<double> s;
        auto exact = [&s] {
            return s.size() >= 3 && std::abs(s[0] - 500.0) <= 1.0 && std::abs(s[1] - 5.0) <= 1.0 &&
                   std::abs(s[2] - 500.0) <= 1.0;
        };
        for (int attempt = 0; attempt < 2 && !exact(); ++attempt) s = played(text);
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

}  // namespace
